#include <skyrest/detail/impl/base_task_pool.h>
#include <skyrest/detail/impl/log.h>

#include <devscout/thread_pool.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

namespace {
// The pool whose job runs on this thread, if any.
thread_local BaseTaskPool const* runningFor = nullptr;
}  // namespace

BaseTaskPool::BaseTaskPool(int threads) : pool_(new ThreadPool(std::max(threads, 1), "http")) {}

BaseTaskPool::~BaseTaskPool() { delete pool_; }

bool BaseTaskPool::enqueue(std::function<void()> const& job) {
  if (!job) return false;
  std::shared_lock lock(dropping_, std::defer_lock);
  if (runningFor == this) {
    if (!lock.try_lock()) return false;
  } else {
    lock.lock();
  }
  try {
    return pool_->enqueue_([this, job] {
      struct Mark {
        BaseTaskPool const* outer = runningFor;
        explicit Mark(BaseTaskPool const* pool) { runningFor = pool; }
        ~Mark() { runningFor = outer; }
      } const mark(this);
      job();
    });
  } catch (...) {
    return false;
  }
}

void BaseTaskPool::release() {
  if (runningFor != this) {
    delete this;
    return;
  }
  // Released by one of its own jobs (a client released inside its own handler): a worker cannot
  // wait for the workers. New jobs are refused from now on, and another thread waits for them
  // all, this one among them once its job has returned, before the worker pool is freed.
  ThreadPool* const pool = std::exchange(pool_, nullptr);
  pool->notifyStop();
  try {
    std::thread([pool] { delete pool; }).detach();
  } catch (...) {
    // The stopped workers still end; only the pool's memory stays behind.
    SKYREST_LOG_ERROR("a task pool released by its own job could not be freed: no thread to wait for it");
  }
  delete this;
}

void BaseTaskPool::joinAll() {
  if (runningFor == this) {
    SKYREST_LOG_ERROR("dropAll refused: called on a worker of the pool, which cannot wait for itself");
    return;
  }
  std::unique_lock lock(dropping_);
  pool_->joinAll();
}
