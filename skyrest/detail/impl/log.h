#pragma once
// Log records of libskyrest under the logger "skyrest". The text is built only when the level
// is on, and credentials are masked before it leaves.

#include <skyrest/detail/impl/masking.h>

#include <tracekit/logger.h>

#include <fmt/format.h>

#include <string>
#include <utility>

namespace skyrest::log {

inline constexpr char const* kLogger = "skyrest";

template <typename... Args>
void write(velmorin::logger::level_enum level, velmorin::logger::source_loc const& where,
           fmt::format_string<Args...> format, Args&&... args) noexcept {
  if (!velmorin::logger::should_log(kLogger, level)) return;
  try {
    std::string const text = maskCredentials(fmt::format(format, std::forward<Args>(args)...));
    velmorin::logger::log_(kLogger, where, level, text.c_str());
  } catch (...) {
    // A record that cannot be built (no memory) is dropped; logging never fails a request.
  }
}

}  // namespace skyrest::log

#define SKYREST_LOG(level, ...) \
  ::skyrest::log::write(level, ::velmorin::logger::source_loc{__FILE__, __LINE__, __func__}, __VA_ARGS__)
#define SKYREST_LOG_ERROR(...) SKYREST_LOG(::velmorin::logger::err, __VA_ARGS__)
#define SKYREST_LOG_WARN(...) SKYREST_LOG(::velmorin::logger::warn, __VA_ARGS__)
