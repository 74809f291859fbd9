#pragma once
// The record reader: a JSON value into a record, member by member and by name. Missing or null
// keys zero their member, unknown keys are ignored, and a member that cannot be converted is
// logged and never stops the others.

#include <skyrest/detail/protocol_reflection/converters.h>
#include <skyrest/detail/protocol_reflection/log.h>
#include <skyrest/detail/protocol_reflection/release.h>

#include <boost/json/error.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <exception>
#include <typeinfo>

namespace vl::json {
namespace detail {

template <typename T>
void read_member(boost::json::object const& object, char const* key, T& member) {
  trace_step step("operator()", __LINE__, "field={}", key);
  auto const* value = object.if_contains(key);
  if (!value || value->is_null()) {
    member = T{};
    step.leave(__LINE__, "field is null or not found");
    return;
  }
  json_to_value(*value, member);
}

// The working record starts value-initialised (declared defaults, everything else zero). If
// the read is ended by an exception (memory), what the working record already holds is
// released before the exception goes on, so nothing leaks on the way out.
template <typename T>
T read_record(boost::json::value const& value) {
  static_assert(checked_record<T>);
  T record{};
  trace_step step("tag_invoke", __LINE__, "type name:{}", typeid(T).name());
  if (!value.is_object()) {
    boost::system::error_code const code = boost::json::error::not_object;
    step.leave(__LINE__, "failed,errno={1}, msg={0}", code.message(), code.value());
    return record;
  }
  auto const& object = value.get_object();
  try {
    for_each_member<T>([&](auto member) { read_member(object, member.name, record.*member.pointer); });
  } catch (...) {
    free_memory(record);
    throw;
  }
  return record;
}

}  // namespace detail

// Reads one record from an already parsed value. True when the read completed (out then holds
// the record); false when it was ended by an exception, with out unchanged and nothing leaked.
template <described_record T>
bool load_from_json(T& out, boost::json::value const& value) noexcept {
  detail::trace_step step("load_from_json", __LINE__, "load_from_json for `{0}`", typeid(T).name());
  try {
    out = detail::read_record<T>(value);
    return true;
  } catch (std::exception const& e) {
    detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                     "load_from_json failed for {1}, msg={0}", e.what(), typeid(T).name());
  } catch (...) {
    detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                     "load_from_json failed for {1}, msg={0}", "unknown exception", typeid(T).name());
  }
  return false;
}

// Reads an array of records, appending one element per item. False when the value is not an
// array or an exception ended the read; the elements appended by a failed read are released
// and removed again.
template <described_record T, typename A>
bool load_from_json(std::vector<T, A>& out, boost::json::value const& value) noexcept {
  detail::trace_step step("load_from_json", __LINE__, "load_from_json for `{0}`",
                          typeid(std::vector<T, A>).name());
  std::size_t const before = out.size();
  try {
    if (!value.is_array()) {
      boost::system::error_code const code = boost::json::error::not_array;
      detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                       "load_from_json failed for {2},errno={1}, msg={0}", code.message(),
                       code.value(), typeid(std::vector<T, A>).name());
      return false;
    }
    auto const& items = value.get_array();
    out.reserve(before + items.size());
    for (auto const& item : items) out.push_back(detail::read_record<T>(item));
    return true;
  } catch (std::exception const& e) {
    detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                     "load_from_json failed for {1}, msg={0}", e.what(),
                     typeid(std::vector<T, A>).name());
  } catch (...) {
    detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                     "load_from_json failed for {1}, msg={0}", "unknown exception",
                     typeid(std::vector<T, A>).name());
  }
  for (std::size_t i = before; i < out.size(); ++i) free_memory(out[i]);
  out.resize(before);
  return false;
}

// Reads reply text into a record (in libskyrest, always a ResponseBase<T>). The text is parsed
// as one standard JSON document (nesting at most 32 levels, no trailing characters). On any
// failure out is left exactly as it was. The reply text itself never reaches the log.
template <described_record R>
void load_from_json(R& out, char const* text, std::size_t length) noexcept {
  detail::trace_step step("load_from_json", __LINE__, "load json for {0}", typeid(R).name());
  try {
    boost::json::error_code code;
    boost::json::value const value =
        boost::json::parse(boost::json::string_view(text ? text : "", text ? length : 0), code);
    if (code) {
      detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                       "load_from_json failed for {3},errno={1}, msg={0}", code.message(),
                       code.value(), "", typeid(R).name());
      return;
    }
    out = detail::read_record<R>(value);
  } catch (boost::system::system_error const& e) {
    detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                     "load_from_json failed for {3},errno={1}, msg={0}", e.code().message(),
                     e.code().value(), "", typeid(R).name());
  } catch (std::exception const& e) {
    detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                     "load_from_json failed for {2}, msg={0}", e.what(), "", typeid(R).name());
  } catch (...) {
    detail::log_line(velmorin::logger::err, "load_from_json", __LINE__,
                     "load_from_json failed for {2}, msg={0}", "unknown exception", "",
                     typeid(R).name());
  }
}

}  // namespace vl::json
