#include <skyrest/detail/impl/base_task_pool.h>

#include <devscout/thread_pool.h>

#include <algorithm>

BaseTaskPool::BaseTaskPool(int threads) : pool_(new ThreadPool(std::max(threads, 1), "http")) {}

BaseTaskPool::~BaseTaskPool() { delete pool_; }

bool BaseTaskPool::enqueue(std::function<void()> const& job) {
  try {
    return pool_->enqueue_(job);
  } catch (...) {
    return false;
  }
}

void BaseTaskPool::release() { delete this; }

void BaseTaskPool::joinAll() { pool_->joinAll(); }
