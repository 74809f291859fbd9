#pragma once
// An ITaskPool for tests: a fixed number of worker threads over one queue, with switches to
// refuse new jobs or to drop the queued ones unrun, as a pool that is being stopped does.

#include <skyrest/itask_pool.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

class TestTaskPool final : public ITaskPool {
 public:
  explicit TestTaskPool(int workers = 4);
  ~TestTaskPool();

  bool enqueue(std::function<void()> const& job) override;
  void release() override;  // joins; the object stays (tests own it on the stack)
  void joinAll() override;  // drops what is queued, waits for the running jobs

  void refuse();              // every later enqueue answers false
  void holdJobs(bool hold);   // while held, queued jobs wait and are not started
  void dropQueued();          // destroys the queued jobs without running them
  void waitIdle();            // until the queue is empty and no job runs

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  int running_ = 0;
  bool refusing_ = false;
  bool holding_ = false;
  bool stopping_ = false;
};

}  // namespace standin
