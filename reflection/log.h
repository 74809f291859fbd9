#pragma once
// Log lines of the reflection. A line is only formatted once the logger has admitted its level;
// a failure to build a line never disturbs the read that wanted it.
//
// Each library that compiles the engine names the logger its lines go to: its build defines
// VL_JSON_LOGGER. The engine has no default, so a build that forgets it does not compile,
// rather than writing one library's lines under another's name.

#include <common/trace_format.h>
#include <tracekit/logger.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A library whose reads come from outside at any rate may bound the refusal lines it writes
// across reads: its build defines VL_JSON_REFUSAL_LINES_PER_SECOND (0, the default, bounds them
// per read only).
#ifndef VL_JSON_REFUSAL_LINES_PER_SECOND
#define VL_JSON_REFUSAL_LINES_PER_SECOND 0
#endif

#ifndef VL_JSON_LOGGER
#error "VL_JSON_LOGGER must name the logger of the library that compiles the record engine"
#endif

namespace vl::json::detail {

inline constexpr char const* logger_name = VL_JSON_LOGGER;

using velmorin::logger::level_enum;

// Where the repository-relative part of a source file's path starts: the build names every
// file from the repository's root ("./reflection/...", "./<library>/..."; "../" where a compiler
// cache hands it paths relative to the build folder), and records name them without that
// lead. Used as a constant (VL_JSON_HERE), so the search happens at compile time.
constexpr std::size_t source_unit_offset(char const* path) {
  std::size_t unit = 0;
  for (;;) {
    std::string_view const rest(path + unit);
    if (rest.starts_with("./")) {
      unit += 2;
    } else if (rest.starts_with("../")) {
      unit += 3;
    } else {
      return unit;
    }
  }
}

inline bool admitted(level_enum level) { return velmorin::logger::should_log(logger_name, level); }

// Where a line was written: VL_JSON_HERE("function name").
using velmorin::logger::source_loc;
#define VL_JSON_HERE(function)                                                                \
  ::velmorin::logger::source_loc {                                                              \
    &__FILE__[std::integral_constant<std::size_t,                                               \
                                     ::vl::json::detail::source_unit_offset(__FILE__)>::value], \
        __LINE__, function                                                                      \
  }

inline void emit(level_enum level, source_loc const& where, std::string const& text) {
  velmorin::logger::log_(logger_name, where, level, text.c_str());
}

template <typename... Args>
void log_line(level_enum level, source_loc const& where, fmt::format_string<Args...> format,
              Args&&... args) noexcept {
  if (!admitted(level)) return;
  try {
    emit(level, where, fmt::format(format, std::forward<Args>(args)...));
  } catch (...) {
  }
}

// The lines of refused members (values a converter cannot take) of one read: one text, or what
// a caller opens as one read (a message and all its decoders). A text whose every array element
// refuses a member would otherwise write a line per element; the first refusals_logged_per_read
// lines go out, the rest are only counted, and when the read ends one line tells how many more
// there were. A read opened inside another on the same thread counts into the outer one, which alone
// writes that line. Outside any read every refusal is logged.
inline constexpr std::size_t refusals_logged_per_read = 8;

struct refusal_tally {
  int open_reads = 0;
  std::size_t logged = 0;
  std::size_t unlogged = 0;
  level_enum unlogged_level = level_enum::trace;  // the most severe of the unlogged lines
};

inline refusal_tally& refusals() noexcept {
  thread_local refusal_tally tally;
  return tally;
}

// Refusal lines across reads, where the library bounds them: in each second at most
// lines_per_second lines go out (the lines of refused members and the count lines of reads
// alike), from every thread together; the rest are held back and counted. The first refusal line
// of a later second is preceded by one line telling how many were held back, so a flood writes
// lines_per_second lines and one count a second.
class refusal_line_rate {
 public:
  using clock = std::chrono::steady_clock;

  struct verdict {
    bool write;                  // whether the line asked for goes out
    std::size_t held_back;       // when not 0, the lines held back before it are told first
    level_enum held_back_level;  // the most severe of them
  };

  explicit refusal_line_rate(std::size_t lines_per_second) noexcept : lines_per_second_(lines_per_second) {}

  verdict admit(level_enum level, clock::time_point now) noexcept {
    std::lock_guard<std::mutex> const lock(mutex_);
    verdict result{false, 0, level_enum::trace};
    if (!started_ || now - second_start_ >= std::chrono::seconds(1)) {
      started_ = true;
      second_start_ = now;
      written_ = 0;
      result.held_back = std::exchange(held_back_, 0);
      result.held_back_level = std::exchange(held_back_level_, level_enum::trace);
    }
    if (written_ < lines_per_second_) {
      ++written_;
      result.write = true;
    } else {
      ++held_back_;
      held_back_level_ = std::max(held_back_level_, level);
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::size_t const lines_per_second_;
  bool started_ = false;
  clock::time_point second_start_{};
  std::size_t written_ = 0;
  std::size_t held_back_ = 0;
  level_enum held_back_level_ = level_enum::trace;
};

inline constexpr std::size_t refusal_lines_per_second = VL_JSON_REFUSAL_LINES_PER_SECOND;

// Whether the library's bound across reads lets a refusal line of this level go out now; tells
// first how many were held back when a new second begins.
inline bool refusal_line_admitted(level_enum level) noexcept {
  if constexpr (refusal_lines_per_second == 0) {
    return true;
  } else {
    static refusal_line_rate rate(refusal_lines_per_second);
    refusal_line_rate::verdict const verdict = rate.admit(level, refusal_line_rate::clock::now());
    if (verdict.held_back != 0)
      log_line(verdict.held_back_level, VL_JSON_HERE("refusal_line_admitted"), "{} refusal lines held back",
               verdict.held_back);
    return verdict.write;
  }
}

class refusal_scope {
 public:
  explicit refusal_scope(source_loc const& where) noexcept : where_(where) {
    refusal_tally& tally = refusals();
    if (tally.open_reads++ == 0) tally = refusal_tally{1};
  }
  ~refusal_scope() {
    refusal_tally& tally = refusals();
    if (--tally.open_reads != 0 || tally.unlogged == 0) return;
    if (!admitted(tally.unlogged_level) || !refusal_line_admitted(tally.unlogged_level)) return;
    log_line(tally.unlogged_level, where_, "{} more members refused, not logged", tally.unlogged);
  }
  refusal_scope(refusal_scope const&) = delete;
  refusal_scope& operator=(refusal_scope const&) = delete;

 private:
  source_loc where_;
};

// Whether the line of one refused member is to be written: its level is admitted, its read has
// lines left and the library's bound across reads, if it has one, lets it out. A line beyond
// its read's lines is counted for the read's last line.
inline bool take_refusal(level_enum level) noexcept {
  if (!admitted(level)) return false;
  refusal_tally& tally = refusals();
  if (tally.open_reads == 0) return refusal_line_admitted(level);
  if (tally.logged < refusals_logged_per_read) {
    ++tally.logged;
    return refusal_line_admitted(level);
  }
  ++tally.unlogged;
  if (level > tally.unlogged_level) tally.unlogged_level = level;
  return false;
}

// One traced step: an entry line when it starts and exactly one exit line when it ends, also
// when it is left by an exception, so the call depth kept by the logging library stays balanced.
class trace_step {
 public:
  template <typename... Args>
  trace_step(source_loc const& where, fmt::format_string<Args...> format, Args&&... args) noexcept
      : where_(where), entered_(admitted(level_enum::trace)) {
    if (!entered_) return;
    try {
      emit(level_enum::trace, where_,
           velmorin::tracer::strace_format<true>(format, std::forward<Args>(args)...));
    } catch (...) {
    }
  }

  template <typename... Args>
  void leave(int line, fmt::format_string<Args...> format, Args&&... args) noexcept {
    if (!entered_) return;
    entered_ = false;
    try {
      if (admitted(level_enum::trace)) {
        emit(level_enum::trace, source_loc{where_.filename, line, where_.funcname},
             velmorin::tracer::strace_format<false>(format, std::forward<Args>(args)...));
      } else {
        get_stack_depth(0);
      }
    } catch (...) {
    }
  }

  ~trace_step() { leave(where_.line, ""); }

  trace_step(trace_step const&) = delete;
  trace_step& operator=(trace_step const&) = delete;

 private:
  source_loc where_;
  bool entered_;
};

}  // namespace vl::json::detail
