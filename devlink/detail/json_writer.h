#pragma once
// Renders control records as compact JSON: members in declaration order, no white space, texts
// escaped so that any byte string stays one valid JSON string.

#include <devlink/detail/json_members.h>
#include <devlink/detail/records/control.h>

#include <reflection/array_wrapper.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace devlink::detail {

// An array whose count promises elements its pointer does not hold.
struct broken_array : std::invalid_argument {
  broken_array() : std::invalid_argument("array with elements but no element pointer") {}
};

void write_text(std::string& out, char const* text);

void write_decimal(std::string& out, bool negative, std::uint64_t magnitude);

template <typename Integer>
  requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>)
void write_value(std::string& out, Integer value) {
  if constexpr (std::is_signed_v<Integer>) {
    // The magnitude is taken in unsigned arithmetic: negating the lowest value would overflow.
    auto const bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    write_decimal(out, value < 0, value < 0 ? ~bits + 1 : bits);
  } else {
    write_decimal(out, false, value);
  }
}

inline void write_value(std::string& out, bool value) { out += value ? "true" : "false"; }
inline void write_value(std::string& out, char* text) { write_text(out, text); }

template <typename Element, std::size_t Size>
void write_value(std::string& out, std::array<Element, Size> const& values);
template <typename Element>
void write_value(std::string& out, vl::json::ArrayWrapper<Element> const& array);
template <described_record T>
void write_value(std::string& out, T const& record);

template <typename Element, std::size_t Size>
void write_value(std::string& out, std::array<Element, Size> const& values) {
  out += '[';
  for (std::size_t i = 0; i < Size; ++i) {
    if (i) out += ',';
    write_value(out, values[i]);
  }
  out += ']';
}

template <typename Element>
void write_value(std::string& out, vl::json::ArrayWrapper<Element> const& array) {
  if (array.count > 0 && !array.data) throw broken_array();
  out += '[';
  for (std::uint64_t i = 0; i < array.count; ++i) {
    if (i) out += ',';
    write_value(out, array.data[i]);
  }
  out += ']';
}

template <described_record T>
void write_value(std::string& out, T const& record) {
  out += '{';
  bool first = true;
  for_each_keyed_member(record, [&](std::string_view key, auto const& member) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += key;  // keys are identifiers: nothing to escape
    out += "\":";
    write_value(out, member);
  });
  out += '}';
}

// The record as one JSON object; throws broken_array or std::bad_alloc.
template <described_record T>
std::string object_to_json(T const& record) {
  std::string out;
  out.reserve(1024);
  write_value(out, record);
  return out;
}

}  // namespace devlink::detail
