#include <skypush/protocol/router.h>

#include <skypush/log.h>
#include <skypush/protocol/envelope.h>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string_view>

namespace Velmorin::SkyPush {

namespace {

// Releases the event's texts however the route ends, a throw included.
struct EventTexts {
  SkyPushEvent& event;
  ~EventTexts() { releaseEvent(event); }
};

// Parses the whole payload as one JSON text; nothing on failure (already logged).
std::optional<boost::json::value> parseJson(std::string_view topic, std::string_view payload,
                                            boost::json::storage_ptr storage) {
  SKYPUSH_TRACE_IN("load json now len: {}", payload.size());
  try {
    boost::system::error_code error;
    boost::json::value message = boost::json::parse(payload, error, std::move(storage));
    if (!error) {
      SKYPUSH_TRACE_OUT("");
      return message;
    }
    SKYPUSH_LOG(err, "parse_json failed for topic {}, errno={}, msg={} : {}", topic, error.value(), error.message(),
                payload);
  } catch (std::exception const& failure) {
    SKYPUSH_LOG(err, "parse_json failed for topic {}, msg={} : {}", topic, failure.what(), payload);
  }
  SKYPUSH_TRACE_OUT("");
  SKYPUSH_TRACE_OUT("parse json error:{}", payload);
  return std::nullopt;
}

}  // namespace

HandlerRouter::HandlerRouter(PrinterType printerType, SkyPushHandler* handler, DuplicateFilter::Clock clock)
    : printerType(printerType), handler(handler), nodes(clock) {}

bool HandlerRouter::regiser_handler() {
  if (!register_common_handler()) return false;
  switch (printerType) {
    case FDM:
      return register_fdm_handler();
    case LCD:
      return register_lcd_handler();
  }
  return false;
}

bool HandlerRouter::register_handler(std::string const& key, HandlerFunction function) {
  if (!handlers.try_emplace(key, std::move(function)).second) {
    SKYPUSH_LOG(warn, "duplicate registration: {}", key);
    return false;
  }
  return true;
}

bool HandlerRouter::Router(const char* topic, const char* payload, std::uint32_t length) {
  std::string_view const text(payload, length);
  SKYPUSH_TRACE_IN("recv topic:{}, payload:{}", topic, text);

  // Most envelopes fit here, so parsing them allocates nothing.
  unsigned char buffer[4096];
  boost::json::monotonic_resource resource(buffer, sizeof buffer);
  auto const message = parseJson(topic, text, &resource);
  if (!message) return false;

  CloudEventPack envelope;
  try {
    readEnvelope(*message, envelope);
  } catch (std::exception const& failure) {
    SKYPUSH_LOG(err, "load_from_json failed for {1}, msg={0}", failure.what(), typeid(CloudEventPack).name());
    SKYPUSH_TRACE_OUT("reflection failed: {}", text);
    return false;
  }
  if (envelope.type.empty()) {
    SKYPUSH_TRACE_OUT("type is empty");
    return false;
  }

  boost::json::value const* data = &*message;
  if (auto const* object = message->if_object()) {
    auto const* member = object->if_contains("data");
    if (member != nullptr && !member->is_null()) data = member;
  }

  SkyPushEvent event{};
  if (!envelope.toEvent(event, topic)) {
    SKYPUSH_TRACE_OUT("unrecognized event type:{}", topic);
    return false;
  }
  EventTexts const release{event};

  std::uint32_t const crc = crc32(payload, length);
  if (event.device == nullptr) {
    SKYPUSH_LOG(err, "PushMessage failed for {}: plyload:{}", "the topic holds no device", text);
    return false;
  }
  if (filter(event.device, static_cast<std::int64_t>(envelope.timestamp), crc)) {
    SKYPUSH_TRACE_OUT("filter event:{}", topic);
    return false;
  }

  // "type/action/state", joined by hand: this runs for every message.
  std::string key;
  key.reserve(envelope.type.size() + envelope.action.size() + envelope.state.size() + 2);
  key.append(envelope.type).append(1, '/').append(envelope.action).append(1, '/').append(envelope.state);
  auto const route = handlers.find(key);
  if (route == handlers.end()) {
    SKYPUSH_TRACE_OUT("unregister event: {} from topic:{}", key, topic);
    return false;
  }
  bool const delivered = route->second(*data, event, handler);
  if (delivered)
    SKYPUSH_TRACE_OUT("");
  else
    SKYPUSH_TRACE_OUT("processing failed");
  return delivered;
}

}  // namespace Velmorin::SkyPush
