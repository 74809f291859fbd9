#include "state.h"

namespace velmorin::logger::testing {

void set_level(level_enum level) { detail::shared_state().level.store(level); }

level_enum get_level() { return static_cast<level_enum>(detail::shared_state().level.load()); }

void start_capture() {
  auto& s = detail::shared_state();
  std::lock_guard lock(s.mutex);
  s.records.clear();
  s.capturing.store(true);
}

void stop_capture() {
  auto& s = detail::shared_state();
  std::lock_guard lock(s.mutex);
  s.capturing.store(false);
}

std::vector<record> captured() {
  auto& s = detail::shared_state();
  std::lock_guard lock(s.mutex);
  return s.records;
}

std::vector<std::string> registered_loggers() {
  auto& s = detail::shared_state();
  std::lock_guard lock(s.mutex);
  return {s.names.begin(), s.names.end()};
}

}  // namespace velmorin::logger::testing
