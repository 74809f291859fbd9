#pragma once
// The text of a trace-level line that marks entering or leaving a step, with the call depth
// the logging library keeps. Callers test the level first: building the line is not free.

#include <tracekit/logger.h>

#include <fmt/format.h>

#include <sstream>
#include <string>
#include <utility>

namespace velmorin::tracer {

template <bool Enter, typename... Args>
std::string strace_format(fmt::format_string<Args...> format, Args&&... args) {
  std::ostringstream line;
  int const depth = get_stack_depth(Enter ? 1 : 0);
  line << (Enter ? ">>>>>>> " : "<<<<<<<< ") << depth << "  "
       << fmt::format(format, std::forward<Args>(args)...);
  return line.str();
}

}  // namespace velmorin::tracer
