#pragma once
// What the logger and, in the tests' variant, the capture share.

#include <tracekit/logger.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace velmorin::logger::detail {

struct state {
  std::atomic<int> level{warn};
  std::mutex mutex;
  std::set<std::string> names;
};

state& shared_state();

#ifdef TRACEKIT_CAPTURE
// True when the capture kept the record, which is then not printed.
bool capture(const char* name, source_loc const& location, level_enum level, const char* text);
#endif

}  // namespace velmorin::logger::detail
