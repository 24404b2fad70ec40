/*
 * Runs queued tasks on worker threads. Each worker's loop pops from the shared TaskQueue and, when
 * the queue is empty, sleeps on wakeSignal under poolMutex until push, stop or resize wakes it.
 * Each worker has its own shared stop flag, which lets resize retire only the workers past the new
 * size, while finishing and aborting stop the whole pool. stop sets these, wakes and joins the
 * workers, then destroys the tasks still queued.
 */
#include "driver/ThreadPool.h"

namespace ctpl
{
bool TaskQueue::push(Task task)
{
	std::unique_lock lock(mutex);
	tasks.push_back(std::move(task));
	return true;
}

bool TaskQueue::pop(Task& task)
{
	std::unique_lock lock(mutex);
	if (tasks.empty())
		return false;
	task = std::move(tasks.front());
	tasks.pop_front();
	return true;
}

thread_pool::thread_pool(int threadCount)
{
	resize(threadCount);
}

thread_pool::~thread_pool()
{
	stop(true);
}

void thread_pool::resize(int threadCount)
{
	if (threadCount < 0)
		throw std::invalid_argument("thread pool size must not be negative");
	if (aborting || finishing)
		return;

	const int oldCount = size();
	if (threadCount >= oldCount)
	{
		workers.resize(threadCount);
		stopFlags.resize(threadCount);
		// started counts the slots filled, so the catch joins only this call's workers: growing 2
		// to 5 and failing at slot 4 retires workers 2 and 3.
		int started = oldCount;
		try
		{
			for (; started < threadCount; started++)
			{
				stopFlags[started] = std::make_shared<std::atomic<bool>>(false);
				start_worker(started);
			}
		}
		catch (...)
		{
			// A thread the system refuses must not leave empty slots, nor
			// workers of this call waiting on a pool that may be unwinding.
			retire_workers(oldCount, started);
			workers.resize(oldCount);
			stopFlags.resize(oldCount);
			throw;
		}
		return;
	}

	retire_workers(threadCount, oldCount);
	workers.resize(threadCount);
	stopFlags.resize(threadCount);
}

void thread_pool::retire_workers(int first, int end)
{
	for (int i = first; i < end; i++)
	{
		if (stopFlags[i])
			*stopFlags[i] = true;
	}
	{
		// Notified under the lock so that a worker between its predicate check and its wait cannot
		// miss the raised flag.
		std::unique_lock lock(poolMutex);
		wakeSignal.notify_all();
	}
	// Joined rather than left running on their own: a retired worker must not
	// outlive the pool whose queue and lock it uses.
	for (int i = first; i < end; i++)
	{
		if (workers[i] && workers[i]->joinable())
			workers[i]->join();
	}
}

void thread_pool::stop(bool waitForQueue)
{
	if (!waitForQueue)
	{
		if (aborting)
			return;
		aborting = true;
		for (auto& flag : stopFlags)
		{
			if (flag)
				*flag = true;
		}
		drain_queue();
	}
	else
	{
		if (finishing || aborting)
			return;
		finishing = true;
	}

	{
		std::unique_lock lock(poolMutex);
		wakeSignal.notify_all();
	}
	for (auto& worker : workers)
	{
		if (worker && worker->joinable())
			worker->join();
	}
	// Tasks left after the workers end are destroyed here, so their futures report a broken
	// promise instead of waiting forever.
	drain_queue();
	workers.clear();
	stopFlags.clear();
}

void thread_pool::start_worker(int index)
{
	// The flag is captured by shared_ptr because a later growing resize may reallocate stopFlags
	// while this worker runs.
	std::shared_ptr<std::atomic<bool>> flag = stopFlags[index];
	workers[index] = std::make_unique<std::thread>(
		[this, index, flag]() { worker_loop(index, flag); });
}

void thread_pool::worker_loop(int index, std::shared_ptr<std::atomic<bool>> stopFlag)
{
	TaskQueue::Task task;
	bool popped = taskQueue.pop(task);
	for (;;)
	{
		while (popped)
		{
			(*task)(index);
			task.reset();
			// Checked only after a task, so a retired or aborted worker finishes its current task
			// and then ends without taking another.
			if (*stopFlag)
				return;
			popped = taskQueue.pop(task);
		}

		std::unique_lock lock(poolMutex);
		idleCount++;
		// The predicate pops before it looks at the flags, so under finishing a worker keeps
		// running tasks until the queue is empty.
		wakeSignal.wait(lock,
		                [&]()
		                {
							popped = taskQueue.pop(task);
							return popped || finishing || *stopFlag;
						});
		idleCount--;
		if (!popped)
			return;
	}
}

void thread_pool::drain_queue()
{
	TaskQueue::Task task;
	while (taskQueue.pop(task))
		task.reset();
}
}  // namespace ctpl
