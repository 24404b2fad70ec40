/*
 * Checks the behaviour of ctpl::thread_pool as seen through its public calls. A task receives its
 * worker's index and yields its result or exception through the future that push returns. The
 * tests cover creation and destruction, stop(true) draining the queue and stop(false) dropping it,
 * a stop being final, refused sizes, shrinking while every worker is busy, pushes from several
 * threads at once, and the operating system refusing to create a thread. Tests that depend on
 * timing use promises and spin loops so that each worker is in a known state before the call under
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <pthread.h>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "driver/ThreadPool.h"

TEST(ThreadPoolTest, IdlePoolIsWokenAndJoinedOnDestruction)
{
	// Size 0 is included: destroying a pool that has no workers, or only idle ones, must return
	// rather than hang.
	for (int size : {0, 1, 3})
	{
		ctpl::thread_pool pool(size);
		EXPECT_EQ(pool.size(), size);
	}
}

TEST(ThreadPoolTest, EveryTaskQueuedBeforeAWaitingStopRuns)
{
	ctpl::thread_pool pool(3);
	std::atomic<int> ran{0};
	std::mutex indexMutex;
	std::set<int> indices;
	std::vector<std::future<int>> results;
	for (int i = 0; i < 200; i++)
	{
		// Each task records the worker index it was given and returns twice its own loop index, so
		// every future can be checked against its own input.
		results.push_back(pool.push(
			[&, i](int worker)
			{
				{
					std::lock_guard lock(indexMutex);
					indices.insert(worker);
				}
				ran++;
				return i * 2;
			}));
	}
	// stop(true) returns only after the queue is drained and the workers are joined, so all 200
	// tasks have run and size() reports 0 afterwards.
	pool.stop(true);
	EXPECT_EQ(ran, 200);
	for (int i = 0; i < 200; i++)
		EXPECT_EQ(results[i].get(), i * 2);
	for (int worker : indices)
	{
		EXPECT_GE(worker, 0);
		EXPECT_LT(worker, 3);
	}
	EXPECT_EQ(pool.size(), 0);
}

TEST(ThreadPoolTest, TaskExceptionsArriveThroughTheFuture)
{
	ctpl::thread_pool pool(1);
	// The explicit int return type gives the future a value type even though the body only throws.
	auto failing = pool.push([](int) -> int { throw std::runtime_error("task failed"); });
	EXPECT_THROW(failing.get(), std::runtime_error);
	// The worker survives it.
	EXPECT_EQ(pool.push([](int) { return 5; }).get(), 5);
}

TEST(ThreadPoolTest, StopWithoutWaitingDropsQueuedTasks)
{
	ctpl::thread_pool pool(1);
	std::promise<void> started;
	std::promise<void> release;
	std::shared_future<void> released = release.get_future().share();
	// The blocker occupies the single worker until release is set, so the five tasks pushed next
	// stay in the queue.
	auto blocker = pool.push(
		[&](int)
		{
			started.set_value();
			released.wait();
		});
	started.get_future().wait();

	std::atomic<int> ran{0};
	std::vector<std::future<void>> queued;
	for (int i = 0; i < 5; i++)
		queued.push_back(pool.push([&](int) { ran++; }));

	// stop(false) joins the worker, which the blocker holds, so it runs on its own thread; calling
	// it here would wait forever for a release that could never come.
	std::thread stopper([&] { pool.stop(false); });
	// A dropped task's future becomes ready with a broken promise.
	for (auto& future : queued)
		future.wait();
	// Release happens only after every queued future is ready, which shows the tasks were dropped
	// while the worker was still busy.
	release.set_value();
	stopper.join();

	EXPECT_NO_THROW(blocker.get());
	EXPECT_EQ(ran, 0);
	for (auto& future : queued)
		EXPECT_THROW(future.get(), std::future_error);
}

TEST(ThreadPoolTest, AStoppedPoolStaysStopped)
{
	ctpl::thread_pool pool(2);
	pool.stop(true);
	pool.stop(true);
	pool.stop(false);
	// Resizing a stopped pool starts no workers.
	pool.resize(4);
	EXPECT_EQ(pool.size(), 0);
	// The task would never run, so pushing it is refused.
	EXPECT_THROW(pool.push([](int) {}), std::logic_error);

	ctpl::thread_pool aborted(2);
	aborted.stop(false);
	aborted.stop(true);
	EXPECT_THROW(aborted.push([](int) {}), std::logic_error);
}

TEST(ThreadPoolTest, NegativeSizesAreRefused)
{
	EXPECT_THROW(ctpl::thread_pool(-1), std::invalid_argument);
	ctpl::thread_pool pool(1);
	EXPECT_THROW(pool.resize(-2), std::invalid_argument);
	// A refused resize leaves the pool at its old size.
	EXPECT_EQ(pool.size(), 1);
}

TEST(ThreadPoolTest, ShrinkingJoinsRetiredWorkersAfterTheirTask)
{
	ctpl::thread_pool pool(4);
	std::promise<void> release;
	std::shared_future<void> released = release.get_future().share();
	std::atomic<int> busy{0};
	std::atomic<int> finished{0};
	for (int i = 0; i < 4; i++)
	{
		pool.push(
			[&](int)
			{
				busy++;
				released.wait();
				finished++;
			});
	}
	// Spin until all four tasks are running, so that the resize acts on busy workers.
	while (busy < 4)
		std::this_thread::yield();

	// resize(2) waits for the two retired workers to finish their tasks, so it needs its own
	// thread while this one sets the release.
	std::thread shrinker([&] { pool.resize(2); });
	release.set_value();
	shrinker.join();
	EXPECT_EQ(pool.size(), 2);
	// The two retired workers were joined after their tasks; the two kept ones
	// may still be finishing theirs.
	EXPECT_GE(finished, 2);
	while (finished < 4)
		std::this_thread::yield();

	// The remaining workers keep their indices and keep working.
	std::vector<std::future<int>> indices;
	for (int i = 0; i < 50; i++)
		indices.push_back(pool.push([](int worker) { return worker; }));
	for (auto& index : indices)
	{
		const int worker = index.get();
		EXPECT_TRUE(worker == 0 || worker == 1) << worker;
	}

	pool.resize(3);
	EXPECT_EQ(pool.size(), 3);
	EXPECT_EQ(pool.push([](int) { return 1; }).get(), 1);
}

TEST(ThreadPoolTest, PushesFromManyThreadsAllRun)
{
	std::atomic<long> sum{0};
	{
		ctpl::thread_pool pool(4);
		std::vector<std::thread> pushers;
		for (int t = 0; t < 4; t++)
		{
			pushers.emplace_back(
				[&]
				{
					for (int i = 1; i <= 500; i++)
						pool.push([&sum, i](int) { sum += i; });
				});
		}
		for (auto& pusher : pushers)
			pusher.join();
	}  // the destructor works off the queue
	// Each pusher adds 1 through 500, which is 125250, and the four pushers add 501000 in all.
	EXPECT_EQ(sum, 4 * 500 * 501 / 2);
}

TEST(ThreadPoolTest, ThreadTheSystemRefusesLeavesThePoolAsItWas)
{
	// A default stack larger than any address space makes every new thread fail.
	pthread_attr_t saved;
	pthread_attr_t huge;
	ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
	ASSERT_EQ(pthread_attr_init(&huge), 0);
	// A stack of 2^50 bytes is asked for.
	ASSERT_EQ(pthread_attr_setstacksize(&huge, size_t(1) << 50), 0);

	ctpl::thread_pool pool(1);
	// The new default is set only after the one-worker pool exists, so that pool keeps its worker.
	ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
	EXPECT_THROW(pool.resize(3), std::system_error);
	EXPECT_THROW(ctpl::thread_pool(2), std::system_error);
	// The saved default is restored before the pool is used again, so the later resize can create
	// threads.
	ASSERT_EQ(pthread_setattr_default_np(&saved), 0);
	pthread_attr_destroy(&huge);
	pthread_attr_destroy(&saved);

	EXPECT_EQ(pool.size(), 1);
	// The surviving worker still has index 0.
	EXPECT_EQ(pool.push([](int worker) { return worker; }).get(), 0);
	pool.resize(2);
	EXPECT_EQ(pool.size(), 2);
}
