#pragma once
// Number members: exact conversion of a JSON number with the range of the member's type. A
// refused value stores 0 and writes one warning with the target type's range (within the lines
// its read may write, log.h).

#include <reflection/log.h>
#include <reflection/member_kinds.h>

#include <boost/json/error.hpp>
#include <boost/json/value.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace vl::json::detail {

// Doubles that an integer type takes: integral and inside the type. The 64-bit types are
// bounded by powers of two, since their largest values have no double of their own: the
// accepted doubles are those strictly below 2^63 (signed, and above -2^63) and below 2^64.
template <integer_member T>
constexpr bool double_fits(double d) {
  constexpr int bits = std::numeric_limits<T>::digits;  // 63 for signed, 64 for unsigned 64-bit
  if constexpr (bits >= std::numeric_limits<double>::digits) {
    constexpr double edge = bits == 64 ? 18446744073709551616.0 : 9223372036854775808.0;
    if constexpr (std::is_signed_v<T>) {
      if (!(d > -edge && d < edge)) return false;
    } else {
      if (!(d >= 0.0 && d < edge)) return false;
    }
  } else {
    if (!(d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())))
      return false;
  }
  return std::trunc(d) == d;
}

template <integer_member T>
constexpr boost::json::error convert_integer(boost::json::value const& value, T& out) {
  switch (value.kind()) {
    case boost::json::kind::int64:
      if (!std::in_range<T>(value.get_int64())) return boost::json::error::not_exact;
      out = static_cast<T>(value.get_int64());
      return {};
    case boost::json::kind::uint64:
      if (!std::in_range<T>(value.get_uint64())) return boost::json::error::not_exact;
      out = static_cast<T>(value.get_uint64());
      return {};
    case boost::json::kind::double_:
      if (!double_fits<T>(value.get_double())) return boost::json::error::not_exact;
      out = static_cast<T>(value.get_double());
      return {};
    default:
      return boost::json::error::not_number;
  }
}

// A double beyond float's range becomes an infinity of its sign, as IEEE rounding would give:
// values from the midpoint between the largest float and 2^128 upwards.
constexpr float narrow_to_float(double d) {
  constexpr double overflow = 0x1.ffffffp127;
  if (d >= overflow) return std::numeric_limits<float>::infinity();
  if (d <= -overflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

template <typename T>
  requires std::is_floating_point_v<T>
constexpr boost::json::error convert_floating(boost::json::value const& value, T& out) {
  double d = 0;
  switch (value.kind()) {
    case boost::json::kind::int64: d = static_cast<double>(value.get_int64()); break;
    case boost::json::kind::uint64: d = static_cast<double>(value.get_uint64()); break;
    case boost::json::kind::double_: d = value.get_double(); break;
    default: return boost::json::error::not_number;
  }
  if constexpr (std::is_same_v<T, float>) {
    out = narrow_to_float(d);
  } else {
    out = static_cast<T>(d);
  }
  return {};
}

// The range a warning prints: integers from lowest to highest (small ones as int), floating
// types from the smallest positive normal value to the largest finite one.
template <number_member T>
constexpr auto printed_range() {
  if constexpr (std::is_floating_point_v<T>) {
    return std::pair{std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
  } else {
    return std::pair{+std::numeric_limits<T>::lowest(), +std::numeric_limits<T>::max()};
  }
}

template <number_member T>
bool read_number(boost::json::value const& value, T& member) {
  boost::json::error failure{};
  if constexpr (std::is_floating_point_v<T>) {
    failure = convert_floating(value, member);
  } else {
    failure = convert_integer(value, member);
  }
  if (failure == boost::json::error{}) return true;
  member = 0;
  if (take_refusal(level_enum::warn)) {
    boost::system::error_code const code = failure;
    auto const [low, high] = printed_range<T>();
    log_line(level_enum::warn, VL_JSON_HERE("json_to_value"),
             "to_number failed, err={},kind={},range:[{},{}]", code.message(),
             static_cast<int>(value.kind()), low, high);
  }
  return false;
}

}  // namespace vl::json::detail
