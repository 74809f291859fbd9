#pragma once
// Log lines under the logger "skypush". A line is formatted only after the logger admits its
// level, and writing one never throws.

#include <common/trace_format.h>
#include <tracekit/logger.h>

#include <fmt/format.h>

#include <string>
#include <utility>

namespace Velmorin::SkyPush::log {

inline constexpr const char* loggerName = "skypush";

inline bool enabled(velmorin::logger::level_enum level) noexcept {
  return velmorin::logger::should_log(loggerName, level);
}

template <typename... Args>
void write(velmorin::logger::source_loc const& where, velmorin::logger::level_enum level,
           fmt::format_string<Args...> format, Args&&... args) noexcept {
  try {
    if (!enabled(level)) return;
    std::string const text = fmt::format(format, std::forward<Args>(args)...);
    velmorin::logger::log_(loggerName, where, level, text.c_str());
  } catch (...) {
  }
}

// Trace line with the entry (Enter) or exit marker and the call depth.
template <bool Enter, typename... Args>
void trace(velmorin::logger::source_loc const& where, fmt::format_string<Args...> format, Args&&... args) noexcept {
  try {
    if (!enabled(velmorin::logger::trace)) return;
    std::string const text = velmorin::tracer::strace_format<Enter>(format, std::forward<Args>(args)...);
    velmorin::logger::log_(loggerName, where, velmorin::logger::trace, text.c_str());
  } catch (...) {
  }
}

}  // namespace Velmorin::SkyPush::log

#define SKYPUSH_HERE (::velmorin::logger::source_loc{__FILE__, __LINE__, __func__})
#define SKYPUSH_LOG(level, ...) ::Velmorin::SkyPush::log::write(SKYPUSH_HERE, ::velmorin::logger::level, __VA_ARGS__)
#define SKYPUSH_TRACE_IN(...) ::Velmorin::SkyPush::log::trace<true>(SKYPUSH_HERE, __VA_ARGS__)
#define SKYPUSH_TRACE_OUT(...) ::Velmorin::SkyPush::log::trace<false>(SKYPUSH_HERE, __VA_ARGS__)
