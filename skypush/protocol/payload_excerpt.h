#pragma once
// A payload as a failure line shows it: whole up to 1 KiB, else its first KiB (never cutting a
// UTF-8 sequence) and its total size. A broken message of a megabyte must not write a megabyte
// of log, at error level, for every copy the broker delivers.

#include <fmt/format.h>

#include <cstddef>
#include <string_view>

namespace Velmorin::SkyPush {

struct PayloadExcerpt {
  static constexpr std::size_t limit = 1024;
  std::string_view payload;

  // The bytes shown: all of them, or the first KiB less a UTF-8 sequence the cut would split.
  std::string_view shown() const {
    if (payload.size() <= limit) return payload;
    std::size_t end = limit;
    auto const byte = [&](std::size_t at) { return static_cast<unsigned char>(payload[at]); };
    // The first byte of the sequence the last byte shown belongs to (at most three steps back)...
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (byte(start) & 0xC0) == 0x80) --start;
    // ...and that sequence stays only when it is whole before the cut.
    unsigned char const lead = byte(start);
    std::size_t const length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (start + length > end) end = start;
    return payload.substr(0, end);
  }
  bool cut() const { return payload.size() > limit; }
};

}  // namespace Velmorin::SkyPush

template <>
struct fmt::formatter<Velmorin::SkyPush::PayloadExcerpt> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(Velmorin::SkyPush::PayloadExcerpt const& excerpt, Context& context) const {
    auto out = fmt::formatter<std::string_view>::format(excerpt.shown(), context);
    if (!excerpt.cut()) return out;
    return fmt::format_to(out, "... ({} bytes)", excerpt.payload.size());
  }
};
