#pragma once
// The handler of a route whose report is one member of the message's data: a text, a number,
// or a list of records, named by a key fixed at registration.

#include <reflection/reader.h>
#include <skypush/detail/report/reports.h>
#include <skypush/protocol/decode/release.h>
#include <skypush/protocol/decode/report_methods.h>

#include <boost/json/error.hpp>
#include <boost/json/value.hpp>
#include <boost/system/system_error.hpp>

#include <vector>

namespace Velmorin::SkyPush {

namespace detail {

// The member `key` of `data`, or null when it is absent or JSON null. A `data` that is not an
// object is an error of the message, thrown as the JSON library's not_object.
inline boost::json::value const* find_member(boost::json::value const& data, char const* key) {
  if (!data.is_object()) throw boost::system::system_error(boost::json::error::not_object);
  boost::json::value const* member = data.get_object().if_contains(key);
  return member == nullptr || member->is_null() ? nullptr : member;
}

inline void deliver(SkyPushHandler* handler, SkyPushEvent const& event, char* text) {
  handler->onReportString(event, text);
}

inline void deliver(SkyPushHandler* handler, SkyPushEvent const& event, double number) {
  handler->onReportDouble(event, number);
}

}  // namespace detail

// One text (char*) or one number (double). An empty key reads `data` itself.
template <typename Value>
class decode_from_name {
 public:
  explicit decode_from_name(char const* key) noexcept : key_(key) {}

  bool operator()(boost::json::value const& data, SkyPushEvent const& event,
                  SkyPushHandler* handler) const {
    boost::json::value const* member =
        key_ == nullptr || *key_ == '\0' ? &data : detail::find_member(data, key_);
    if (member == nullptr) return false;
    Value value{};
    release_on_exit<Value> const releasing(value);
    if (!vl::json::json_to_value(*member, value)) return false;
    detail::deliver(handler, event, value);
    return true;
  }

 private:
  char const* key_;
};

// A list of records, delivered as element pointer and count; an empty list is (null, 0).
template <typename Record>
class decode_from_name<std::vector<Record>> {
 public:
  explicit decode_from_name(char const* key) noexcept : key_(key) {}

  bool operator()(boost::json::value const& data, SkyPushEvent const& event,
                  SkyPushHandler* handler) const {
    boost::json::value const* member = detail::find_member(data, key_);
    if (member == nullptr) return false;
    std::vector<Record> records;
    release_on_exit<std::vector<Record>> const releasing(records);
    if (!vl::json::load_from_json(records, *member, VL_JSON_HERE("load_from_json"))) return false;
    (handler->*list_method<Record>::value)(event, records.empty() ? nullptr : records.data(),
                                           records.size());
    return true;
  }

 private:
  char const* key_;
};

}  // namespace Velmorin::SkyPush
