#pragma once
// Reads records from a parsed printer message by member name. Absent and null keys leave a
// member at its default; a value of the wrong kind raises the JSON library's type error (302),
// which load_from_json turns into false. Every text and array block is counted against the
// budget of the message being decoded before it is made (std::bad_alloc past it, also false).

#include <devlink/detail/json_members.h>
#include <devlink/detail/message_budget.h>
#include <devlink/detail/number.h>
#include <devlink/detail/record_memory.h>

#include <reflection/array_wrapper.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <type_traits>

namespace vl::json {

namespace detail {

using value_t = nlohmann::json::value_t;

[[noreturn]] inline void wrong_kind(nlohmann::json const& value, char const* wanted) {
  throw nlohmann::json::type_error::create(302, std::string("type must be ") + wanted + ", but is " + value.type_name(),
                                           &value);
}

// int, unsigned, long and the envelope's numbers. The 64-bit members take numbers only; the
// narrower ones also take booleans (false 0, true 1).
template <typename Integer>
  requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>)
void read_json(nlohmann::json const& value, Integer& out) {
  using devlink::detail::integer_from;
  switch (value.type()) {
    case value_t::number_integer:
      out = integer_from<Integer>(*value.get_ptr<nlohmann::json::number_integer_t const*>());
      return;
    case value_t::number_unsigned:
      out = integer_from<Integer>(*value.get_ptr<nlohmann::json::number_unsigned_t const*>());
      return;
    case value_t::number_float:
      out = integer_from<Integer>(*value.get_ptr<nlohmann::json::number_float_t const*>());
      return;
    case value_t::boolean:
      if constexpr (sizeof(Integer) < 8) {
        out = *value.get_ptr<nlohmann::json::boolean_t const*>() ? 1 : 0;
        return;
      }
      [[fallthrough]];
    default:
      wrong_kind(value, "number");
  }
}

inline void read_json(nlohmann::json const& value, float& out) {
  switch (value.type()) {
    case value_t::number_integer:
      out = static_cast<float>(*value.get_ptr<nlohmann::json::number_integer_t const*>());
      return;
    case value_t::number_unsigned:
      out = static_cast<float>(*value.get_ptr<nlohmann::json::number_unsigned_t const*>());
      return;
    case value_t::number_float:
      out = devlink::detail::float_from(*value.get_ptr<nlohmann::json::number_float_t const*>());
      return;
    case value_t::boolean:
      out = *value.get_ptr<nlohmann::json::boolean_t const*>() ? 1.0f : 0.0f;
      return;
    default:
      wrong_kind(value, "number");
  }
}

inline void read_json(nlohmann::json const& value, bool& out) {
  if (!value.is_boolean()) wrong_kind(value, "boolean");
  out = *value.get_ptr<nlohmann::json::boolean_t const*>();
}

inline void read_json(nlohmann::json const& value, char*& out) {
  if (!value.is_string()) wrong_kind(value, "string");
  std::string const& text = value.get_ref<std::string const&>();
  devlink::detail::charge(devlink::detail::heap_block(text.size() + 1));
  char* copy = ::strdup(text.c_str());
  if (!copy) throw std::bad_alloc();
  std::free(out);
  out = copy;
}

inline void read_json(nlohmann::json const& value, std::string& out) {
  if (!value.is_string()) wrong_kind(value, "string");
  std::string const& text = value.get_ref<std::string const&>();
  devlink::detail::charge(devlink::detail::text_block(text.size()));
  out = text;
}

// Visits the values a small number array is filled from: an array's elements, an object's
// member values in key order, a null as nothing, any other value as itself.
template <typename Visit>
void for_each_value(nlohmann::json const& value, Visit&& visit) {
  if (value.is_array() || value.is_object()) {
    for (auto const& element : value) visit(element);
  } else if (!value.is_null()) {
    visit(value);
  }
}

// A fixed number array (the colour of a slot) or a four-byte colour: filled in order, each value
// converted like a 32-bit integer of the element's signedness; values beyond its size are ignored.
template <typename Element, std::size_t Size, typename Store>
void read_fixed(nlohmann::json const& value, Store&& store) {
  std::size_t position = 0;
  for_each_value(value, [&](nlohmann::json const& element) {
    if (position >= Size) return;
    using Wide = std::conditional_t<std::is_signed_v<Element>, std::int32_t, std::uint32_t>;
    Wide wide{};
    read_json(element, wide);
    store(position++, static_cast<Element>(wide));
  });
}

template <typename Element, std::size_t Size>
void read_json(nlohmann::json const& value, std::array<Element, Size>& out) {
  read_fixed<Element, Size>(value, [&](std::size_t i, Element element) { out[i] = element; });
}

template <typename Element, std::size_t Size>
void read_json(nlohmann::json const& value, Element (&out)[Size]) {
  read_fixed<Element, Size>(value, [&](std::size_t i, Element element) { out[i] = element; });
}

template <devlink::detail::described_record T>
void read_json(nlohmann::json const& value, T& out);

// Counts a null as no element, an array or object by its size, and any other value as one.
// A record element that is not an object stays at its defaults.
template <typename Element>
void read_json(nlohmann::json const& value, ArrayWrapper<Element>& out) {
  std::uint64_t const count = value.is_null() ? 0 : (value.is_array() || value.is_object()) ? value.size() : 1;
  if (count == 0) return;
  devlink::detail::charge(devlink::detail::array_block(count, sizeof(Element)));
  // Stored before the elements are read, so a failure part-way releases what was read.
  out.data = new Element[count]();
  out.count = count;
  std::uint64_t index = 0;
  for_each_value(value, [&](nlohmann::json const& element) { read_json(element, out.data[index++]); });
}

template <devlink::detail::described_record T>
void read_json(nlohmann::json const& value, T& out) {
  if (!value.is_object()) return;
  devlink::detail::for_each_keyed_member(out, [&](std::string_view key, auto& member) {
    auto const found = value.find(key);
    if (found == value.end() || found->is_null()) return;
    read_json(*found, member);
  });
}

}  // namespace detail

// Reads record from value; false, with whatever was stored released, when a member has a value
// of the wrong kind or memory runs out. The record starts at its defaults.
template <typename T>
bool load_from_json(T& record, nlohmann::json const& value) {
  try {
    detail::read_json(value, record);
    return true;
  } catch (std::exception const&) {
    devlink::detail::release(record);
    return false;
  }
}

}  // namespace vl::json
