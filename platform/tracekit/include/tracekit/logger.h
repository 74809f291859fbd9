#pragma once
// The logging calls the kit's libraries make. Records are written whole by the caller; this
// library only filters by level and delivers them.

#define TRACEKIT_API __attribute__((visibility("default")))

namespace velmorin::logger {

enum level_enum : int {
  trace = 0,
  debug = 1,
  info = 2,
  warn = 3,
  err = 4,
  critical = 5,
  off = 6,
};

struct source_loc {
  const char* filename = nullptr;
  int line = 0;
  const char* funcname = nullptr;
};

// Makes a logger name known. The flag is accepted for compatibility and selects nothing here.
TRACEKIT_API void register_logger(const char* name, bool);

// Whether a record of this level would be written under this name; callers build the text only
// when it says yes.
TRACEKIT_API bool should_log(const char* name, level_enum level);

// Writes one finished record. Never fails, whatever the level.
TRACEKIT_API void log_(const char* name, source_loc const& location, level_enum level, const char* text);

}  // namespace velmorin::logger

// Per-thread call depth for trace lines: 1 enters a step (the new depth is returned), 0 leaves
// it (the depth of the step being left is returned, then lowered).
extern "C" TRACEKIT_API int get_stack_depth(int enter);
