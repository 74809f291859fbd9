// The moment a lone worker has chosen to leave but still holds its place: a job queued then
// finds the pool full and starts no worker, so the leaving worker must see it and stay. No timing
// hits that moment reliably; the pool is compiled here with a seam that stops the worker in it.
#include <devscout/thread_pool.h>

#include <gtest/gtest.h>

#include "eventually.h"

#include <atomic>
#include <chrono>
#include <thread>

extern void (*devscout_before_retiring)();

namespace {

using namespace std::chrono_literals;

std::atomic<ThreadPool*> poolToFeed{nullptr};
std::atomic<int> done{0};
std::atomic<bool> queuedInTheWindow{false};

// In the leaving worker: another thread queues a job and has returned before the worker goes on.
void queueAJobNow() {
  ThreadPool* const pool = poolToFeed.exchange(nullptr);
  if (pool == nullptr) return;
  std::thread producer([pool] { queuedInTheWindow = pool->enqueue_([] { ++done; }); });
  producer.join();
}

using devscouttest::eventually;

}  // namespace

TEST(ThreadPoolRetirement, AJobQueuedWhileTheLastWorkerLeavesIsRunByIt) {
  devscout_before_retiring = &queueAJobNow;
  {
    ThreadPool pool(1, "leaving");
    ASSERT_TRUE(pool.enqueue_([] { ++done; }));
    ASSERT_TRUE(eventually([] { return done == 1; }, 5s));
    poolToFeed = &pool;  // the worker leaves after its idle waits, some 600 ms from now
    ASSERT_TRUE(eventually([] { return queuedInTheWindow.load(); }, 5s)) << "no job was queued as the worker left";
    EXPECT_TRUE(eventually([] { return done == 2; }, 3s)) << "the job queued as the worker left never ran";
  }
  devscout_before_retiring = nullptr;
}
