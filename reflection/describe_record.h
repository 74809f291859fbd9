#pragma once
// How a record is declared to the reflection: the plain aggregate stays as it is, and one line
// after it names its members in declaration order. The description is checked against the
// aggregate itself (member count, and each described member at the address of the field at
// the same position), so it cannot drift from the declaration.
//
//   struct RegionResponse { char* country; char* province; char* city; };
//   VL_DESCRIBE_RECORD(RegionResponse, country, province, city)
//
// The line goes in the record's namespace, outside the structure. Class templates and
// records nested in classes use VL_DESCRIBE_NESTED_RECORD inside the class body instead.
//
// This is the description and member walk every library that reads records shares; what a
// library does with a record is its own on top: a reader over boost.json describes records with
// VL_JSON_RECORD (json_record.h), which adds that library's hooks; a reader over another JSON
// library walks the same description with its own code.

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <boost/pfr/core.hpp>

#include <type_traits>
#include <utility>

namespace vl::json {

template <typename T>
using record_members = boost::describe::describe_members<T, boost::describe::mod_public>;

// A record the reflection can enumerate.
template <typename T>
concept described_record = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

// Calls f(descriptor) for each member in declaration order; descriptor::pointer is the
// member pointer and descriptor::name its JSON key.
template <described_record T, typename F>
constexpr void for_each_member(F&& f) {
  boost::mp11::mp_for_each<record_members<T>>(f);
}

namespace detail {

template <typename T, typename F>
constexpr bool every_member_index(F&& check) {
  bool all = true;
  boost::mp11::mp_for_each<boost::mp11::mp_iota_c<boost::mp11::mp_size<record_members<T>>::value>>(
      [&](auto index) { all = all && check(index, boost::mp11::mp_at_c<record_members<T>, index>{}); });
  return all;
}

// The described member at each position has the type of the field at that position.
template <typename T>
constexpr bool types_in_order() {
  return every_member_index<T>([](auto index, auto member) {
    using described = std::remove_cvref_t<decltype(std::declval<T&>().*decltype(member)::pointer)>;
    return std::is_same_v<described, boost::pfr::tuple_element_t<index, T>>;
  });
}

// The described member at each position is the field at that position, which also tells apart
// two members of one type. It needs a record made at compile time, which not every standard
// library allows for every member type (texts and lists of some); those records get the type
// check alone.
template <typename T>
constexpr bool make_probe() {
  T probe{};
  (void)probe;
  return true;
}

template <typename T>
concept constant_probe = requires { typename std::bool_constant<make_probe<T>()>; };

template <typename T>
constexpr bool addresses_in_order() {
  if constexpr (constant_probe<T>) {
    T probe{};
    return every_member_index<T>([&](auto index, auto member) {
      return static_cast<void const*>(&(probe.*decltype(member)::pointer)) ==
             static_cast<void const*>(&boost::pfr::get<index>(probe));
    });
  } else {
    return true;
  }
}

template <typename T>
constexpr bool description_matches_declaration() {
  if constexpr (boost::mp11::mp_size<record_members<T>>::value != boost::pfr::tuple_size_v<T>) {
    return false;
  } else {
    return types_in_order<T>() && addresses_in_order<T>();
  }
}

template <typename T>
inline constexpr bool checked_record = [] {
  static_assert(std::is_aggregate_v<T>, "a record must be a plain aggregate");
  static_assert(description_matches_declaration<T>(),
                "the record's description must list every member, in declaration order");
  return true;
}();

}  // namespace detail
}  // namespace vl::json

#define VL_DESCRIBE_RECORD(Type, ...)                                                            \
  BOOST_DESCRIBE_STRUCT(Type, (), (__VA_ARGS__))                                                 \
  static_assert(::vl::json::detail::checked_record<Type>);

// Inside a class body (class templates, records nested in classes). The declaration check
// runs where the record is first read, written, copied or released.
#define VL_DESCRIBE_NESTED_RECORD(Type, ...) BOOST_DESCRIBE_CLASS(Type, (), (__VA_ARGS__), (), ())
