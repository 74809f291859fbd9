/*
 * Filters records by one process-wide level, whatever the logger name, and prints those that pass
 * to stderr unless a running capture keeps them; trace depth is counted separately per thread.
 */
#include "state.h"

#include <cstdio>

namespace velmorin::logger {
namespace detail {

state& shared_state() {
  static state* s = new state;  // never destroyed: records may arrive during process exit
  return *s;
}

}  // namespace detail

void register_logger(const char* name, bool) {
  if (!name) return;
  auto& s = detail::shared_state();
  std::lock_guard lock(s.mutex);
  s.names.insert(name);
}

bool should_log(const char*, level_enum level) {
  // With the threshold at off (6) nothing passes: critical (5) is too low and off itself fails the
  // second test.
  return level >= detail::shared_state().level.load(std::memory_order_relaxed) && level < off;
}

void log_(const char* name, source_loc const& location, level_enum level, const char* text) {
  if (!should_log(name, level)) return;
#ifdef TRACEKIT_CAPTURE
  if (detail::capture(name, location, level, text)) return;
#endif
  // Indexed by level; should_log has already refused off, which would be index 6 of six.
  static const char* const names[] = {"trace", "debug", "info", "warning", "error", "critical"};
  std::fprintf(stderr, "[%s] [%s] %s (%s:%d)\n", name ? name : "", names[level], text ? text : "",
               location.filename ? location.filename : "?", location.line);
}

}  // namespace velmorin::logger

namespace {
thread_local int depth = 0;
}

extern "C" int get_stack_depth(int enter) {
  if (enter) return ++depth;
  int const leaving = depth;
  // Enter, enter, leave, leave returns 1, 2, 2, 1; an unmatched leave returns 0 and stays there.
  if (depth > 0) --depth;
  return leaving;
}
