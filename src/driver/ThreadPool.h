#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace ctpl
{
// A task queue with its own lock; tasks are owned while queued.
class TaskQueue
{
public:
	using Task = std::unique_ptr<std::function<void(int)>>;

	bool push(Task task);
	// Takes the front task into `task`; false when the queue is empty.
	bool pop(Task& task);

private:
	std::deque<Task> tasks;
	std::mutex mutex;
};

// A pool of worker threads working off one task queue. A task is a callable
// that takes the index of the worker running it (0 to size - 1).
//
// Use from one owning thread: push may be called from anywhere, but resize,
// stop and the destructor belong to the owner and never to a task of the pool.
class thread_pool
{
public:
	// Throws std::invalid_argument for a negative count.
	explicit thread_pool(int threadCount);
	// Works off the queue, then joins every worker.
	~thread_pool();

	thread_pool(const thread_pool&) = delete;
	thread_pool& operator=(const thread_pool&) = delete;

	int size() const { return static_cast<int>(workers.size()); }
	int idle_count() const { return idleCount; }

	// Grows or shrinks the pool; a shrink waits for the retired workers to
	// finish their current task and joins them. Nothing happens once the pool
	// is stopped. Throws std::invalid_argument for a negative count. When the
	// system refuses a thread, the workers this call started are joined, the
	// size stays as it was and the error is thrown on.
	void resize(int threadCount);

	// With waiting: every task queued so far runs, then the workers end.
	// Without: queued tasks are dropped and each worker ends after its current
	// task. Either way the workers are joined; a second stop does nothing.
	void stop(bool waitForQueue = false);

	// Queues the task and returns the future of its result; an exception the
	// task throws is stored in the future. Throws std::logic_error once the
	// pool is stopped, since the task would never run.
	template <typename F>
	auto push(F&& task) -> std::future<std::invoke_result_t<std::decay_t<F>, int>>
	{
		using Result = std::invoke_result_t<std::decay_t<F>, int>;
		if (finishing || aborting)
			throw std::logic_error("task pushed to a stopped thread pool");

		auto packaged =
			std::make_shared<std::packaged_task<Result(int)>>(std::forward<F>(task));
		std::future<Result> result = packaged->get_future();
		taskQueue.push(std::make_unique<std::function<void(int)>>(
			[packaged](int workerIndex) { (*packaged)(workerIndex); }));

		std::unique_lock lock(poolMutex);
		wakeSignal.notify_one();
		return result;
	}

private:
	void start_worker(int index);
	// Stops and joins the workers in [first, end); their slots stay.
	void retire_workers(int first, int end);
	void worker_loop(int index, std::shared_ptr<std::atomic<bool>> stopFlag);
	void drain_queue();

	std::vector<std::unique_ptr<std::thread>> workers;
	std::vector<std::shared_ptr<std::atomic<bool>>> stopFlags;
	TaskQueue taskQueue;
	std::atomic<bool> finishing{false};
	std::atomic<bool> aborting{false};
	std::atomic<int> idleCount{0};
	std::mutex poolMutex;
	std::condition_variable wakeSignal;
};
}  // namespace ctpl
