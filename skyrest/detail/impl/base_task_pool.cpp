#include <skyrest/detail/impl/base_task_pool.h>

#include <devscout/thread_pool.h>

#include <algorithm>
#include <mutex>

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

void BaseTaskPool::release() { delete this; }

void BaseTaskPool::joinAll() {
  std::unique_lock lock(dropping_);
  pool_->joinAll();
}
