#pragma once
// The description line of a record read and written with boost.json: the shared description (describe_record.h) plus the conversion hooks that let
// boost.json's value_to/value_from use the tolerant reader and the writer of this folder
// instead of its own strict handling of described structures.
//
//   struct RegionResponse { char* country; char* province; char* city; };
//   VL_JSON_RECORD(RegionResponse, country, province, city)

#include <reflection/describe_record.h>

#include <boost/json/value_from.hpp>
#include <boost/json/value_to.hpp>

namespace vl::json::detail {

// Defined in reader.h and writer.h; declared here so that the conversion hooks below can name them.
template <typename T>
T read_record(boost::json::value const& value);
template <typename T>
void write_record(boost::json::value& out, T const& record);

}  // namespace vl::json::detail

#define VL_JSON_RECORD(Type, ...)                                                                \
  VL_DESCRIBE_RECORD(Type, __VA_ARGS__)                                                          \
  VL_JSON_DETAIL_CONVERSION_HOOKS(Type, inline)

// Inside a class body (class templates, records nested in classes).
#define VL_JSON_NESTED_RECORD(Type, ...)                                                         \
  VL_DESCRIBE_NESTED_RECORD(Type, __VA_ARGS__)                                                   \
  VL_JSON_DETAIL_CONVERSION_HOOKS(Type, friend)

// Templates, so that a hook is only instantiated for a record that is converted that way.
#define VL_JSON_DETAIL_CONVERSION_HOOKS(Type, specifier)                                         \
  template <typename Value = ::boost::json::value>                                               \
  specifier Type tag_invoke(::boost::json::value_to_tag<Type> const&, Value const& value) {      \
    return ::vl::json::detail::read_record<Type>(value);                                         \
  }                                                                                              \
  template <typename Value = ::boost::json::value>                                               \
  specifier void tag_invoke(::boost::json::value_from_tag const&, Value& out,                    \
                            Type const& record) {                                                \
    ::vl::json::detail::write_record(out, record);                                               \
  }
