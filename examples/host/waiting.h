#pragma once
// Callbacks arrive on library and MQTT threads; the run's main thread waits for what they
// bring with a time limit, so a peer that never answers ends in a failed step, not a hang.

#include <chrono>
#include <condition_variable>
#include <mutex>

class Waiting {
 public:
  // Runs change under the lock and wakes the waiters.
  template <typename Change>
  void update(Change change) {
    std::lock_guard lock(mutex_);
    change();
    changed_.notify_all();
  }

  // True when ready() held within the limit; ready() runs under the lock.
  template <typename Ready>
  bool waitFor(Ready ready, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, ready);
  }

  // Reads under the lock.
  template <typename Read>
  auto read(Read reader) {
    std::lock_guard lock(mutex_);
    return reader();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};
