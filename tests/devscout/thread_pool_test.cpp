// The worker pool: growth up to its limit, retirement, stopping and joining, thread names.
#include <devscout/thread_pool.h>

#include <gtest/gtest.h>

#include "eventually.h"
#include "no_new_threads.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// How many of the process's threads carry the name, as /proc shows it.
int threads_named(std::string const& name) {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  // An unreadable task list gives -1, so a test that expects 0 or 1 threads fails instead of
  // taking the missing answer for an empty pool.
  if (tasks == nullptr) return -1;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    // A thread may end between the directory read and this open. The read below then fails and the
    // thread is simply not counted.
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string line;
    if (std::getline(comm, line) && line == name) ++count;
  }
  closedir(tasks);
  return count;
}

// The kernel resolves thread-self to whichever thread opens it, so the same call gives the
// worker's name inside a job and the test thread's name in a test body.
std::string own_comm() {
  std::ifstream comm("/proc/thread-self/comm");
  std::string line;
  std::getline(comm, line);
  return line;
}

// A gate jobs wait at until the test opens it.
class Gate {
 public:
  // The flag changes under the mutex, so a waiter cannot check it, miss the notification and then
  // sleep for good. A gate never closes again: a pass() after open() returns at once.
  void open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  void pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

using devscouttest::eventually;

}  // namespace

TEST(ThreadPoolGrowth, NeverRunsMoreWorkersThanItsLimit) {
  ThreadPool pool(3, "limit");
  std::atomic<int> running{0};
  std::atomic<int> peak{0};
  std::atomic<int> done{0};
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(pool.enqueue_([&] {
      int const now = ++running;
      // A failed exchange reloads seen, so the loop ends as soon as another job has recorded a
      // peak at least as high. With now 3 and seen 2 it tries to store 3; if another job stored 3
      // first, seen becomes 3 and the loop stops.
      for (int seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
      }
      // The pause makes jobs overlap. Without it one worker could empty the queue as fast as it
      // fills, and the check for a peak of at least 2 would have nothing to show.
      std::this_thread::sleep_for(3ms);
      --running;
      // This is the job's last touch of the test's locals. They are destroyed before the pool,
      // which was declared first, so the test may leave only after it has seen all 40.
      ++done;
    }));
  }
  ASSERT_TRUE(eventually([&] { return done == 40; }));
  EXPECT_LE(peak.load(), 3);
  EXPECT_GE(peak.load(), 2);  // it did grow beyond the first worker
  EXPECT_LE(threads_named("th_limit"), 3);
}

TEST(ThreadPoolGrowth, EveryJobOfManyProducersRunsOnce) {
  constexpr int producers = 6;
  constexpr int per_producer = 20000;
  ThreadPool pool(4, "many");
  // One counter for each job, starting at zero. The vector gets its full size here because atomics
  // cannot be moved by a later growth.
  std::vector<std::atomic<int>> runs(producers * per_producer);
  std::vector<std::thread> threads;
  std::atomic<int> refused{0};
  for (int p = 0; p < producers; ++p) {
    threads.emplace_back([&, p] {
      for (int i = 0; i < per_producer; ++i) {
        // Gives each job a slot of its own across producers: producer 2 with i = 5 marks slot 2 *
        // 20000 + 5 = 40005.
        int const slot = p * per_producer + i;
        if (!pool.enqueue_([&runs, slot] { runs[slot].fetch_add(1, std::memory_order_relaxed); })) ++refused;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(refused, 0);
  // Waits only until no slot is zero, which proves that no job was lost; a slot above one would
  // pass here and is caught by the exact check below.
  ASSERT_TRUE(eventually(
      [&] {
        for (auto const& r : runs) {
          if (r.load() == 0) return false;
        }
        return true;
      },
      30s));
  // Lets the workers finish and leave first, so a second run of some job would already be counted
  // when the slots are compared with 1.
  pool.waitAll();
  for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << i;
}

TEST(ThreadPoolGrowth, ANewPoolHasNoThreadAndItsFirstJobStartsOne) {
  ThreadPool pool(4, "lazy");
  EXPECT_EQ(threads_named("th_lazy"), 0);
  Gate gate;
  // The job blocks at the gate and so keeps its worker alive while the threads are counted.
  ASSERT_TRUE(pool.enqueue_([&] { gate.pass(); }));
  EXPECT_TRUE(eventually([] { return threads_named("th_lazy") == 1; }));
  gate.open();
}

TEST(ThreadPoolGrowth, ALimitOfZeroOrLessStillRunsJobsOnOneWorker) {
  for (int limit : {0, -3}) {
    ThreadPool pool(limit, "zero");
    std::atomic<int> done{0};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
    EXPECT_TRUE(eventually([&] { return done == 5; })) << "limit " << limit;
  }
}

TEST(ThreadPoolGrowth, OneWorkerRunsASingleProducersJobsInOrder) {
  // With a limit of one there is no second worker to overtake the first, so the order of execution
  // is the order of the queue.
  ThreadPool pool(1, "order");
  std::mutex mutex;
  std::vector<int> order;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(pool.enqueue_([&, i] {
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(i);
    }));
  }
  ASSERT_TRUE(eventually([&] {
    // The worker may be appending while this thread polls, so even reading the size needs the
    // mutex.
    std::lock_guard<std::mutex> lock(mutex);
    return order.size() == 100;
  }));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(ThreadPoolRetirement, IdleWorkersEndAndTheNextJobStartsANewOne) {
  ThreadPool pool(4, "retire");
  std::atomic<int> done{0};
  for (int i = 0; i < 8; ++i) pool.enqueue_([&] { ++done; });
  ASSERT_TRUE(eventually([&] { return done == 8; }));
  auto const begin = std::chrono::steady_clock::now();
  pool.waitAll();
  auto const waited = std::chrono::steady_clock::now() - begin;
  // Four empty waits of 150 ms make about 600 ms before an idle worker leaves; 3 s leaves room for
  // a slow machine and still catches workers that never retire.
  EXPECT_LT(waited, 3s);
  // A worker that has given up its place still needs a moment to leave the task list.
  EXPECT_TRUE(eventually([] { return threads_named("th_retire") == 0; }, 1s));

  // The pool was never stopped, so it still takes jobs although it has no thread left; the count
  // goes from 8 to 9 only if a new worker starts.
  ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
  EXPECT_TRUE(eventually([&] { return done == 9; }));
}

TEST(ThreadPoolRetirement, AJobQueuedAsTheLastWorkerRetiresStillRuns) {
  // Jobs land around the moment a lone worker gives up (four empty waits of 150 ms); each
  // must run without another job coming to its rescue.
  ThreadPool pool(1, "edge");
  std::atomic<int> done{0};
  ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
  ASSERT_TRUE(eventually([&] { return done == 1; }));
  int expected = 1;
  // Thirteen delays from 540 to 660 ms step across the expected retirement at 600 ms, so some jobs
  // should find the worker waiting and others find it gone.
  for (int offset = 540; offset <= 660; offset += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(offset));
    ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
    ++expected;
    // The next job is queued only after this one was seen to run, so a stranded job shows up as a
    // time-out here and is not picked up along with a later one.
    ASSERT_TRUE(eventually([&] { return done == expected; }, 2s)) << "job queued " << offset << " ms after the last";
  }
}

TEST(ThreadPoolFailures, AThrowingJobLeavesThePoolWorking) {
  ThreadPool pool(1, "throw");
  std::atomic<int> done{0};
  ASSERT_TRUE(pool.enqueue_([] { throw std::runtime_error("job failed"); }));
  // With a limit of one, this job runs only if the exception neither ended the process nor left
  // the dead worker's place occupied.
  ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
  EXPECT_TRUE(eventually([&] { return done == 1; }));
}

TEST(ThreadPoolFailures, EmptyJobsAndJobsAfterStopAreRefused) {
  ThreadPool pool(2, "refuse");
  // Tried before the stop, so the refusal can only come from the job being empty.
  EXPECT_FALSE(pool.enqueue_(ThreadPool::Job()));
  pool.notifyStop();
  std::atomic<bool> ran{false};
  EXPECT_FALSE(pool.enqueue_([&] { ran = true; }));
  pool.joinAll();
  EXPECT_FALSE(ran);
}

TEST(ThreadPoolFailures, AThreadTheSystemRefusesLeavesNoWorkerCountedAndNoException) {
  NoNewThreads no_threads;
  ThreadPool pool(2, "nothread");
  std::atomic<int> done{0};
  bool queued = false;
  EXPECT_NO_THROW(queued = pool.enqueue_([&] { ++done; }));
  // The job is accepted even though no thread could be started for it: it stays in the queue until
  // a later call gets a worker going.
  EXPECT_TRUE(queued);
  no_threads.restore();
  if (!no_threads.refused()) GTEST_SKIP() << "this runtime makes threads whatever the default stack size";

  // No worker was counted, so waiting for the workers ends at once.
  auto const begin = std::chrono::steady_clock::now();
  pool.waitAll();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
  EXPECT_EQ(done, 0);

  // Once threads can be made again, the next job brings the waiting one along.
  ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
  // The count of 2 is the job left over from the refused start plus the new one.
  EXPECT_TRUE(eventually([&] { return done == 2; }));
}

TEST(ThreadPoolJoin, DropsQueuedJobsAndLetsTheRunningOneFinish) {
  auto const token = std::make_shared<int>(0);
  std::atomic<bool> running_finished{false};
  std::atomic<int> dropped_ran{0};
  {
    ThreadPool pool(1, "join");
    Gate started;
    Gate release;
    // This job occupies the only worker until release opens, which keeps the next 50 jobs in the
    // queue.
    ASSERT_TRUE(pool.enqueue_([&] {
      started.open();
      release.pass();
      // Keeps the job busy for a while after its release, so a joinAll that did not wait for it
      // would return with running_finished still false.
      std::this_thread::sleep_for(20ms);
      running_finished = true;
    }));
    started.pass();
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(pool.enqueue_([&, token] { ++dropped_ran; }));
    // One reference is the test's own and 50 are the copies captured by the queued jobs.
    EXPECT_EQ(token.use_count(), 51);
    // The stop comes before the running job is released; otherwise the worker could go on to the
    // queued jobs.
    pool.notifyStop();
    // joinAll blocks this thread until the running job ends, so the gate has to be opened from
    // another one.
    std::thread opener([&] {
      std::this_thread::sleep_for(20ms);
      release.open();
    });
    pool.joinAll();
    opener.join();
    EXPECT_TRUE(running_finished);
    EXPECT_EQ(dropped_ran, 0);
    // The dropped jobs are destroyed, not kept: what they captured is released.
    EXPECT_EQ(token.use_count(), 1);
  }
}

TEST(ThreadPoolJoin, WithoutStopItWaitsForIdleWorkersAndThePoolRunsAgain) {
  ThreadPool pool(2, "rejoin");
  std::atomic<int> done{0};
  ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
  ASSERT_TRUE(eventually([&] { return done == 1; }));
  pool.joinAll();
  EXPECT_TRUE(eventually([] { return threads_named("th_rejoin") == 0; }, 1s));
  ASSERT_TRUE(pool.enqueue_([&] { ++done; }));
  EXPECT_TRUE(eventually([&] { return done == 2; }));
}

TEST(ThreadPoolJoin, DestroyingBusyPoolsNeverHangs) {
  // Workers are caught at every stage of taking a job while the pool is torn down; a queue
  // swapped away under a worker that had claimed an element made it spin for ever here.
  for (int round = 0; round < 120; ++round) {
    std::atomic<int> ran{0};
    auto pool = std::make_unique<ThreadPool>(4, "teardown");
    for (int i = 0; i < 64; ++i) pool->enqueue_([&] { ran.fetch_add(1, std::memory_order_relaxed); });
    // Every third round waits its own number of microseconds, from 0 to 117, and the others tear
    // down at once, so the destructor meets the workers at varying points.
    if (round % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(round));
    pool.reset();
    // Teardown may drop jobs, so fewer than 64 is fine and more would mean one ran twice. The
    // counter is declared before the pool and outlives its workers.
    EXPECT_LE(ran.load(), 64);
  }
  EXPECT_TRUE(eventually([] { return threads_named("th_teardown") == 0; }, 1s));
}

TEST(ThreadPoolNames, WorkersCarryThePrefixedNameWhenItFits) {
  struct Case {
    std::string given;
    bool named;
  };
  // On Linux a new thread starts with its creator's name, so a worker whose own name was not
  // accepted still shows this one.
  std::string const process_name = own_comm();
  for (Case const& c : {Case{"http", true}, Case{"ThreadPool", true}, Case{"twelve_chars", true},
                        Case{"thirteen_char", false}}) {
    ThreadPool pool(1, c.given);
    std::mutex mutex;
    std::string seen;
    std::atomic<bool> done{false};
    ASSERT_TRUE(pool.enqueue_([&] {
      std::lock_guard<std::mutex> lock(mutex);
      seen = own_comm();
      done = true;
    }));
    ASSERT_TRUE(eventually([&] { return done.load(); }));
    // done is set while the job still holds the mutex; taking it here waits for the job to let go
    // before seen is read.
    std::lock_guard<std::mutex> lock(mutex);
    if (c.named) {
      // Linux allows 15 characters: "th_" with twelve more just fits, while thirteen make 16 and
      // the name is not set.
      EXPECT_EQ(seen, "th_" + c.given);
    } else {
      EXPECT_EQ(seen, process_name) << c.given;
    }
  }
}

TEST(ThreadPoolHelpers, ThreadIdPrintsTheStreamForm) {
  std::ostringstream expected;
  expected << std::this_thread::get_id();
  EXPECT_EQ(thread_id(), expected.str());
}
