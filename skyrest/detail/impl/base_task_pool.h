#pragma once
// The task pool libskyrest makes over libdevscout's ThreadPool.

#include <skyrest/itask_pool.h>

class ThreadPool;

class BaseTaskPool : public ITaskPool {
 public:
  // At least one worker, whatever threads says: a pool that can never run a job would leave
  // every request unanswered.
  explicit BaseTaskPool(int threads);
  ~BaseTaskPool();
  BaseTaskPool(BaseTaskPool const&) = delete;
  BaseTaskPool& operator=(BaseTaskPool const&) = delete;

  bool enqueue(std::function<void()> const& job) override;
  void release() override;
  void joinAll() override;

 private:
  ThreadPool* pool_;
};
