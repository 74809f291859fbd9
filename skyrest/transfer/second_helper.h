#pragma once
// The block streams of a transfer run two helper threads. Should the second fail to start, the
// first is told to close and waited for, so that no thread outlives the stream it works for.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace skyrest::http {

template <typename Body>
std::thread startSecondHelper(Body body, std::thread& first, std::mutex& mutex, bool& closing,
                              std::condition_variable& changed) {
  try {
    return std::thread(std::move(body));
  } catch (...) {
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    changed.notify_all();
    first.join();
    throw;
  }
}

}  // namespace skyrest::http
