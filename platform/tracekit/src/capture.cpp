// The tests' variant of the library: records are kept in memory while a capture runs. Linked
// into test programs only (target tracekit_testing), never into the installed library.
#include "state.h"

#include <tracekit/capture.h>

#include <vector>

namespace velmorin::logger {
namespace {

struct capture_state {
  std::atomic<bool> capturing{false};
  std::mutex mutex;
  std::vector<testing::record> records;
};

capture_state& captures() {
  static capture_state* c = new capture_state;  // never destroyed, like the logger's state
  return *c;
}

}  // namespace

bool detail::capture(const char* name, source_loc const& location, level_enum level, const char* text) {
  auto& c = captures();
  if (!c.capturing.load()) return false;
  testing::record r{name ? name : "", level, location.filename ? location.filename : "", location.line,
                    location.funcname ? location.funcname : "", text ? text : ""};
  std::lock_guard lock(c.mutex);
  if (!c.capturing.load()) return false;
  c.records.push_back(std::move(r));
  return true;
}

}  // namespace velmorin::logger

namespace velmorin::logger::testing {

void set_level(level_enum level) { detail::shared_state().level.store(level); }

level_enum get_level() { return static_cast<level_enum>(detail::shared_state().level.load()); }

void start_capture() {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  c.records.clear();
  c.capturing.store(true);
}

void stop_capture() {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  c.capturing.store(false);
}

std::vector<record> captured() {
  auto& c = captures();
  std::lock_guard lock(c.mutex);
  return c.records;
}

std::vector<std::string> registered_loggers() {
  auto& s = detail::shared_state();
  std::lock_guard lock(s.mutex);
  return {s.names.begin(), s.names.end()};
}

}  // namespace velmorin::logger::testing
