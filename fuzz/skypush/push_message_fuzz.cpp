// PushMessage on arbitrary bytes. An input may start with a topic tail ending in '\n' (the part
// after the printers' prefix); the rest is the payload, pushed twice so the duplicate filter
// sees repeats. The routes read the JSON they are handed, as report decoders do.
#include <skypush/protocol/router.h>
#include <skypush/skypush.h>

#include <tracekit/capture.h>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <cstring>
#include <string>

using namespace Velmorin::SkyPush;

namespace {

std::int64_t now = 1'700'000'000;
std::int64_t clock() { return now; }

HandlerRouter& router() {
  static HandlerRouter* instance = [] {
    static int handler;
    auto* r = new HandlerRouter(LCD, reinterpret_cast<SkyPushHandler*>(&handler), clock);
    auto read = [](boost::json::value const& data, SkyPushEvent const& event, SkyPushHandler*) {
      std::size_t const total = boost::json::serialize(data).size() + std::strlen(event.topic) +
                                std::strlen(event.msg) + std::strlen(event.msgid) + std::strlen(event.state) +
                                std::strlen(event.device);
      return total % 2 == 0;
    };
    for (const char* key : {"print/start/printing", "video/startCapture/pushFailed", "ota/update/update-success",
                            "axis/move/done", "light/query/done"})
      r->register_handler(key, read);
    r->register_handler("status/workReport/busy", [](auto const& data, auto const&, auto*) -> bool {
      return data.as_object().contains("x");  // throws for data that is not an object
    });
    return r;
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every eighth input runs with every line formatted (kept in memory, then dropped); the rest
  // with logging off, for speed.
  static unsigned count = 0;
  bool const logging = ++count % 8 == 0;
  velmorin::logger::testing::set_level(logging ? velmorin::logger::trace : velmorin::logger::off);
  if (logging) velmorin::logger::testing::start_capture();
  std::string topic = "velmorin/velmorinCloud/v1/printer/public/M1/D1/report";
  auto const* bytes = reinterpret_cast<const char*>(data);
  if (auto const* newline = static_cast<const char*>(std::memchr(bytes, '\n', size < 80 ? size : 80))) {
    topic = "velmorin/velmorinCloud/v1/printer/public/" + std::string(bytes, newline);
    size -= static_cast<std::size_t>(newline + 1 - bytes);
    bytes = newline + 1;
  }
  // A heap copy of exactly the payload: any read past its end is seen.
  auto* payload = new char[size ? size : 1];
  std::memcpy(payload, bytes, size);
  PushMessage(&router(), topic.c_str(), payload, static_cast<std::uint32_t>(size));
  now += static_cast<std::int64_t>(size % 200);
  PushMessage(&router(), topic.c_str(), payload, static_cast<std::uint32_t>(size));
  delete[] payload;
  if (logging) velmorin::logger::testing::stop_capture();
  return 0;
}
