#pragma once
// The handler of a route that carries one report record: decode it, hand it to its host
// method, release it. decodeReport<void> is the handler of routes that carry no record.

#include <reflection/reader.h>
#include <skypush/detail/report/reports.h>
#include <skypush/protocol/decode/release.h>
#include <skypush/protocol/decode/report_methods.h>

#include <boost/json/value.hpp>

namespace Velmorin::SkyPush {

// A value that is not an object gives the all-zero record, which still reaches the host: the
// printers send such reports and hosts expect the call.
template <typename Record>
bool decodeReport(boost::json::value const& data, SkyPushEvent const& event,
                  SkyPushHandler* handler) {
  Record record{};
  release_on_exit<Record> const releasing(record);
  if (!vl::json::load_from_json(record, data, VL_JSON_HERE("load_from_json"))) return false;
  (handler->*record_method<Record>::value)(event, &record);
  return true;
}

// The message itself is the report; its data is not read.
template <>
inline bool decodeReport<void>(boost::json::value const&, SkyPushEvent const& event,
                               SkyPushHandler* handler) {
  handler->onEvent(event);
  return true;
}

}  // namespace Velmorin::SkyPush
