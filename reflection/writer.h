#pragma once
// The request writer: a record as one compact JSON object, its member names as keys in
// declaration order. Nested records go through boost.json's value_from, which the record's
// description hooks back to write_record.

#include <reflection/json_record.h>
#include <reflection/log.h>
#include <reflection/member_kinds.h>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <boost/json/value_from.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>

namespace vl::json {
namespace detail {

template <typename T>
boost::json::value member_to_json(T const& member, boost::json::storage_ptr const& storage) {
  if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, char const*>) {
    if (!member) return boost::json::value(nullptr, storage);
    return boost::json::value(boost::json::string_view(member), storage);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return boost::json::value(boost::json::string_view(member), storage);
  } else if constexpr (std::is_same_v<T, bool>) {
    return boost::json::value(member, storage);
  } else if constexpr (integer_member<T> && std::is_signed_v<T>) {
    return boost::json::value(static_cast<std::int64_t>(member), storage);
  } else if constexpr (integer_member<T>) {
    return boost::json::value(static_cast<std::uint64_t>(member), storage);
  } else if constexpr (std::is_floating_point_v<T>) {
    // JSON has no infinity and no NaN: such a value is written as null, which reads back as 0.
    if (!std::isfinite(member)) return boost::json::value(nullptr, storage);
    return boost::json::value(static_cast<double>(member), storage);
  } else if constexpr (is_array_wrapper<T>) {
    boost::json::array items(storage);
    if (member.data) {
      items.reserve(member.count);
      for (std::uint64_t i = 0; i < member.count; ++i) items.push_back(member_to_json(member.data[i], storage));
    }
    return items;
  } else if constexpr (is_vector<T>) {
    boost::json::array items(storage);
    items.reserve(member.size());
    for (auto const& element : member) items.push_back(member_to_json(element, storage));
    return items;
  } else if constexpr (described_record<T>) {
    return boost::json::value_from(member, storage);
  } else {
    static_assert(sizeof(T) == 0, "this member type has no JSON writer");
  }
}

template <typename T>
void write_record(boost::json::value& out, T const& record) {
  static_assert(checked_record<T>);
  boost::json::object& object = out.emplace_object();
  object.reserve(boost::mp11::mp_size<record_members<T>>::value);
  for_each_member<T>([&](auto member) {
    object.emplace(member.name, member_to_json(record.*member.pointer, object.storage()));
  });
}

}  // namespace detail

// Never throws: a failure is logged and gives the empty text.
template <described_record T>
std::string object_to_json(T const& record) noexcept {
  detail::trace_step step(VL_JSON_HERE("object_to_json"), "");
  try {
    boost::json::value value;
    detail::write_record(value, record);
    return boost::json::serialize(value);
  } catch (std::exception const& e) {
    detail::log_line(velmorin::logger::err, VL_JSON_HERE("object_to_json"),
                     "object_to_json failed for {1}, msg={0}", e.what(), typeid(T).name());
  } catch (...) {
    detail::log_line(velmorin::logger::err, VL_JSON_HERE("object_to_json"),
                     "object_to_json failed for {1}, msg={0}", "unknown exception", typeid(T).name());
  }
  return {};
}

}  // namespace vl::json
