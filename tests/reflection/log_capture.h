#pragma once
// Log capture for the reflection tests: what a step wrote, as "level text" lines.

#include <tracekit/capture.h>

#include <boost/json/error.hpp>
#include <boost/system/error_code.hpp>

#include <string>
#include <vector>

namespace fixture {

using velmorin::logger::testing::record;
using velmorin::logger::testing::scoped_capture;

// Records at or above a level, each as "<level> <text>".
inline std::vector<std::string> lines_at_least(std::vector<record> const& records, int level) {
  std::vector<std::string> out;
  for (auto const& r : records)
    if (r.level >= level) out.push_back(std::to_string(r.level) + " " + r.text);
  return out;
}

inline std::string refused_line(boost::json::error error, int kind) {
  boost::system::error_code const code = error;
  return "4 json_to_value failed,errno=" + std::to_string(code.value()) + ", msg=" + code.message() +
         ",kind=" + std::to_string(kind);
}

}  // namespace fixture
