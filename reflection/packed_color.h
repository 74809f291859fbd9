#pragma once
// A colour packed into 32 bits: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7. A type of
// its own, so that a member of this type is read from a JSON array of three or four integers
// rather than from a number.

#include <cstdint>

enum class PackedColor : std::uint32_t {};

constexpr PackedColor make_packed_color(std::uint8_t alpha, std::uint8_t red, std::uint8_t green,
                                        std::uint8_t blue) {
  return static_cast<PackedColor>(std::uint32_t{alpha} << 24 | std::uint32_t{red} << 16 |
                                  std::uint32_t{green} << 8 | std::uint32_t{blue});
}
