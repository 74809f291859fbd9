#pragma once
// The threads of the process, so that a target can let an input end only once the threads the
// input made have ended too. A library's threads may outlive the call that made them finish on
// purpose (pool workers leave after the pool has been told they are done, a pool released by one
// of its own jobs is freed by a thread of its own); until they have ended, the leak check after
// an input cannot see what their stacks and thread-local storage still hold, and reports it.

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace fuzzpeer {

inline int threadCount() {
  int count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator at("/proc/self/task", error), end; !error && at != end;
       at.increment(error))
    ++count;
  return count;
}

// Returns once the process has at most count threads (a thread that never ends keeps it here:
// pair it with an InputWatchdog).
inline void waitForThreadsAtMost(int count) {
  while (threadCount() > count) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace fuzzpeer
