#pragma once
// Conversions of JSON numbers into record members that are defined for every input: what a
// plain numeric cast does where the cast is defined, and a fixed answer where it is not.

#include <type_traits>
#include <cstdint>
#include <limits>

namespace devlink::detail {

// The two's-complement bits of a double truncated toward zero, when the truncated value fits a
// signed or unsigned 64-bit integer; 0 otherwise (NaN included).
constexpr std::uint64_t truncated_bits(double value) {
  constexpr double two_63 = 9223372036854775808.0;
  constexpr double two_64 = 18446744073709551616.0;
  if (value >= -two_63 && value < two_63) return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
  if (value >= two_63 && value < two_64) return static_cast<std::uint64_t>(value);
  return 0;
}

// Integers keep their low bits, as the cast from a wider integer does.
template <typename Integer>
constexpr Integer integer_from_bits(std::uint64_t bits) {
  return static_cast<Integer>(static_cast<std::make_unsigned_t<Integer>>(bits));
}

template <typename Integer>
constexpr Integer integer_from(double value) { return integer_from_bits<Integer>(truncated_bits(value)); }
template <typename Integer>
constexpr Integer integer_from(std::int64_t value) { return integer_from_bits<Integer>(static_cast<std::uint64_t>(value)); }
template <typename Integer>
constexpr Integer integer_from(std::uint64_t value) { return integer_from_bits<Integer>(value); }

// A double beyond float's range becomes the infinity of its sign instead of undefined behaviour.
constexpr float float_from(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (value > largest) return std::numeric_limits<float>::infinity();
  if (value < -largest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace devlink::detail
