#pragma once
// The task pool libskyrest makes over libdevscout's ThreadPool.

#include <skyrest/itask_pool.h>

#include <shared_mutex>

class ThreadPool;

class BaseTaskPool final : public ITaskPool {
 public:
  // At least one worker, whatever threads says: a pool that can never run a job would leave
  // every request unanswered.
  explicit BaseTaskPool(int threads);
  ~BaseTaskPool();
  BaseTaskPool(BaseTaskPool const&) = delete;
  BaseTaskPool& operator=(BaseTaskPool const&) = delete;

  bool enqueue(std::function<void()> const& job) override;
  // From one of the pool's own jobs it does not wait: the workers end, and are waited for, on
  // another thread.
  void release() override;
  // Safe while other threads enqueue: they wait until the drop is over. A job of this pool
  // that enqueues during the drop is refused instead, since the drop waits for it. Called from
  // one of the pool's own jobs it does nothing but log: the wait would include that job.
  void joinAll() override;

 private:
  ThreadPool* pool_;
  std::shared_mutex dropping_;
};
