#pragma once
// What the process's trace callback receives, kept for a test to read.

#include <mutex>
#include <string>
#include <vector>

namespace transfertest {

namespace detail {
inline std::mutex traceMutex;
inline std::vector<std::string> traceRecords;
}  // namespace detail

// The callback to give cloud_setupApi.
inline void keepTraceRecord(int, char const* text) {
  std::lock_guard lock(detail::traceMutex);
  detail::traceRecords.emplace_back(text ? text : "");
}

// The records are the process's: a test forgets those of the tests before it.
inline void forgetTraceRecords() {
  std::lock_guard lock(detail::traceMutex);
  detail::traceRecords.clear();
}

inline std::vector<std::string> traceRecords() {
  std::lock_guard lock(detail::traceMutex);
  return detail::traceRecords;
}

}  // namespace transfertest
