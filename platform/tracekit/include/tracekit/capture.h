#pragma once
// Test support: switch levels and keep every delivered record in memory.

#include <tracekit/logger.h>

#include <string>
#include <vector>

namespace velmorin::logger::testing {

struct record {
  std::string logger;
  level_enum level;
  std::string file;
  int line;
  std::string function;
  std::string text;
};

// Lowest level written, for every logger name. The default is warn.
TRACEKIT_API void set_level(level_enum level);
TRACEKIT_API level_enum get_level();

// While capturing, records are kept (and not printed). start_capture clears earlier ones.
TRACEKIT_API void start_capture();
TRACEKIT_API void stop_capture();
TRACEKIT_API std::vector<record> captured();
TRACEKIT_API std::vector<std::string> registered_loggers();

// Captures at a level for a scope, restoring the earlier state afterwards.
class scoped_capture {
 public:
  explicit scoped_capture(level_enum level = trace) : previous_(get_level()) {
    set_level(level);
    start_capture();
  }
  ~scoped_capture() {
    stop_capture();
    set_level(previous_);
  }
  scoped_capture(scoped_capture const&) = delete;
  scoped_capture& operator=(scoped_capture const&) = delete;
  std::vector<record> records() const { return captured(); }

 private:
  level_enum previous_;
};

}  // namespace velmorin::logger::testing
