/*
 * Worker threads take jobs from one queue and run them outside the lock. A single mutex guards the
 * queue, the flags and the running count, and one condition variable announces every change that a
 * worker or waitIdle may be waiting for. Stopping discards queued jobs but lets running ones
 * finish.
 */
#include "support/test_task_pool.h"

namespace standin {

TestTaskPool::TestTaskPool(int workers) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

TestTaskPool::~TestTaskPool() { joinAll(); }

bool TestTaskPool::enqueue(std::function<void()> const& job) {
  std::lock_guard lock(mutex_);
  if (refusing_ || stopping_) return false;
  queue_.push_back(job);
  changed_.notify_all();
  return true;
}

void TestTaskPool::release() { joinAll(); }

void TestTaskPool::joinAll() {
  {
    std::lock_guard lock(mutex_);
    // Set before the queue is dropped, so that enqueue refuses jobs that would otherwise slip in
    // afterwards.
    stopping_ = true;
    changed_.notify_all();
  }
  dropQueued();
  // release() and the destructor both come here; on the second pass no worker is joinable any
  // more.
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
}

void TestTaskPool::refuse() {
  std::lock_guard lock(mutex_);
  refusing_ = true;
}

void TestTaskPool::holdJobs(bool hold) {
  std::lock_guard lock(mutex_);
  holding_ = hold;
  changed_.notify_all();
}

void TestTaskPool::dropQueued() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
    changed_.notify_all();
  }
  // Destroyed here, outside the lock, as a pool that is being stopped destroys them.
}

void TestTaskPool::waitIdle() {
  std::unique_lock lock(mutex_);
  // Held jobs count as idle, or waiting during a hold would not end.
  changed_.wait(lock, [this] { return (queue_.empty() || holding_) && running_ == 0; });
}

void TestTaskPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (!holding_ && !queue_.empty()); });
    if (stopping_ && (queue_.empty() || holding_)) return;
    if (stopping_) {
      queue_.clear();
      return;
    }
    auto job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    job();
    // Destroys the job and what it captured before running_ falls, so waitIdle does not return
    // while they still exist.
    job = nullptr;
    lock.lock();
    --running_;
    changed_.notify_all();
  }
}

}  // namespace standin
