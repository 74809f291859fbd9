#pragma once
// The router of one printer family: decodes a received message's envelope, drops duplicates,
// and calls the route registered for the message's "type/action/state" key. Everything runs on
// the caller's thread; the only lock is the duplicate filter's, never held while a route runs.

#include <skypush/protocol/duplicate_filter.h>
#include <skypush/skypush_constant.h>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Velmorin::SkyPush {

class SkyPushHandler;

class HandlerRouter {
 public:
  // A route: the JSON handed to it (the envelope's "data" when present and not null, else the
  // whole message), the decoded event, and the host's handler. True means the report was
  // delivered. It may throw; the texts of the event are released all the same.
  using HandlerFunction =
      std::function<bool(boost::json::value const& data, SkyPushEvent const& event, SkyPushHandler* handler)>;

  HandlerRouter(PrinterType printerType, SkyPushHandler* handler,
                DuplicateFilter::Clock clock = DuplicateFilter::wallClock);

  HandlerRouter(HandlerRouter const&) = delete;
  HandlerRouter& operator=(HandlerRouter const&) = delete;

  // Registers the common table and the table of the router's family; false when either failed
  // or the family is unknown.
  bool regiser_handler();

  // Stores a route under its key. A key registered twice keeps its first route and gives false.
  bool register_handler(std::string const& key, HandlerFunction function);

  // One received message: true only when a route was found and it returned true.
  bool Router(const char* topic, const char* payload, std::uint32_t length);

  // Checksum the duplicate filter keeps per device.
  static std::uint32_t crc32(const char* data, std::uint64_t length);

  // True drops the message.
  bool filter(std::string_view device, std::int64_t eventTime, std::uint32_t crc) {
    return nodes.filter(device, eventTime, crc);
  }

  PrinterType type() const { return printerType; }
  std::size_t routeCount() const { return handlers.size(); }
  bool hasRoute(std::string const& key) const { return handlers.count(key) != 0; }
  DuplicateFilter const& duplicateFilter() const { return nodes; }

  // The route tables, defined beside the report decoders (protocol/routes/).
  bool register_common_handler();
  bool register_fdm_handler();
  bool register_lcd_handler();

 private:
  PrinterType printerType;
  SkyPushHandler* handler;
  // Looked up by a key joined on the stack, without making a string of it.
  std::map<std::string, HandlerFunction, std::less<>> handlers;
  DuplicateFilter nodes;
};

}  // namespace Velmorin::SkyPush
