#pragma once
// What the logger and the capture share inside the library.

#include <tracekit/capture.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace velmorin::logger::detail {

struct state {
  std::atomic<int> level{warn};
  std::atomic<bool> capturing{false};
  std::mutex mutex;
  std::vector<testing::record> records;
  std::set<std::string> names;
};

state& shared_state();

}  // namespace velmorin::logger::detail
