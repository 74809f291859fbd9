#include <skypush/protocol/router.h>

#include <reflection/log.h>
#include <reflection/read_budget.h>
#include <reflection/reader.h>
#include <reflection/reply_arena.h>
#include <skypush/log.h>
#include <skypush/protocol/envelope.h>
#include <skypush/protocol/payload_excerpt.h>

#include <boost/json/value.hpp>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

namespace Velmorin::SkyPush {

namespace {

// What decoding one message may hold at once: its parsed value (with the parser's stack) and its
// report records. The reports printers send are a few KiB, and a MiB of boxes, more than any
// printer sends, takes under 10 MiB; bytes alone bound nothing (16 MiB of `0` elements would be
// eight million box records). A message that would pass it is dropped as a malformed one is, with
// one warning line, and costs at most 64 MiB at its peak.
constexpr std::size_t kMessageBudget = std::size_t{48} << 20;

// Room for the event's texts of most messages, and their release however the route ends, a
// throw included.
struct EventTexts {
  explicit EventTexts(SkyPushEvent& event) : event(event) {}
  EventTexts(EventTexts const&) = delete;
  EventTexts& operator=(EventTexts const&) = delete;
  ~EventTexts() { releaseEvent(event, room); }

  SkyPushEvent& event;
  char room[512];  // left unset: toEvent writes what it places
};

// Parses the whole payload as one JSON text; nothing on failure (already logged).
std::optional<boost::json::value> parseJson(bool tracing, std::string_view topic, std::string_view payload,
                                            boost::json::storage_ptr storage) {
  if (tracing) SKYPUSH_TRACE_IN("load json now len: {}", payload.size());
  try {
    boost::system::error_code error;
    boost::json::value message =
        vl::json::detail::parse_in_steps(payload.data(), payload.size(), std::move(storage), nullptr, error);
    if (!error) {
      if (tracing) SKYPUSH_TRACE_OUT("");
      return message;
    }
    SKYPUSH_LOG(err, "parse_json failed for topic {}, errno={}, msg={} : {}", topic, error.value(), error.message(),
                PayloadExcerpt{payload});
  } catch (vl::json::read_budget_exceeded const& refusal) {
    SKYPUSH_LOG(warn, "parse_json refused for topic {}, msg={}, size={}", topic, refusal.what(), payload.size());
  } catch (std::exception const& failure) {
    SKYPUSH_LOG(err, "parse_json failed for topic {}, msg={} : {}", topic, failure.what(), PayloadExcerpt{payload});
  }
  if (tracing) {
    SKYPUSH_TRACE_OUT("");
    SKYPUSH_TRACE_OUT("parse json error:{}", PayloadExcerpt{payload});
  }
  return std::nullopt;
}

// "type/action/state", joined on the stack when it fits: this runs for every message.
class RouteKey {
 public:
  explicit RouteKey(CloudEventPack const& envelope)
      : size_(envelope.type.size() + envelope.action.size() + envelope.state.size() + 2) {
    char* out = size_ <= sizeof inline_ ? inline_ : (spill_.resize(size_), spill_.data());
    data_ = out;
    out = append(out, envelope.type);
    *out++ = '/';
    out = append(out, envelope.action);
    *out++ = '/';
    append(out, envelope.state);
  }
  RouteKey(RouteKey const&) = delete;
  RouteKey& operator=(RouteKey const&) = delete;

  std::string_view view() const { return {data_, size_}; }

 private:
  static char* append(char* out, std::string_view part) {
    if (!part.empty()) std::memcpy(out, part.data(), part.size());
    return out + part.size();
  }

  std::size_t size_;
  char inline_[128];
  std::string spill_;
  char const* data_;
};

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
  // One message is one read: the refused members of all its decoders share one budget of lines.
  vl::json::detail::refusal_scope const refusals(VL_JSON_HERE("Router"));
  std::string_view const text(payload, length);
  // Asked once: the trace lines are the bulk of a message's log checks.
  bool const tracing = log::enabled(velmorin::logger::trace);
  if (tracing) SKYPUSH_TRACE_IN("recv topic:{}, payload:{}", topic, text);

  // Everything the message's decoding builds from here on is counted, and stops at the budget.
  vl::json::read_budget budget(kMessageBudget);
  // Most envelopes fit here, so parsing them allocates nothing.
  unsigned char buffer[4096];
  vl::json::detail::arena_resource resource(buffer, sizeof buffer, 2 * sizeof buffer);
  auto const message = parseJson(tracing, topic, text, &resource);
  if (!message) return false;

  CloudEventPack envelope;
  boost::json::value const* dataMember = nullptr;
  try {
    readEnvelope(*message, envelope, dataMember);
  } catch (std::exception const& failure) {
    SKYPUSH_LOG(err, "load_from_json failed for {1}, msg={0}", failure.what(), typeid(CloudEventPack).name());
    if (tracing) SKYPUSH_TRACE_OUT("reflection failed: {}", PayloadExcerpt{text});
    return false;
  }
  if (envelope.type.empty()) {
    if (tracing) SKYPUSH_TRACE_OUT("type is empty");
    return false;
  }

  boost::json::value const* const data = dataMember != nullptr && !dataMember->is_null() ? dataMember : &*message;

  SkyPushEvent event{};
  EventTexts texts{event};
  if (!envelope.toEvent(event, topic, texts.room)) {
    if (tracing) SKYPUSH_TRACE_OUT("unrecognized event type:{}", topic);
    return false;
  }

  std::uint32_t const crc = crc32(payload, length);
  if (event.device == nullptr) {
    SKYPUSH_LOG(err, "PushMessage failed for {}: plyload:{}", "the topic holds no device", PayloadExcerpt{text});
    return false;
  }
  if (filter(event.device, static_cast<std::int64_t>(envelope.timestamp), crc)) {
    if (tracing) SKYPUSH_TRACE_OUT("filter event:{}", topic);
    return false;
  }

  RouteKey const key(envelope);
  auto const route = handlers.find(key.view());
  if (route == handlers.end()) {
    if (tracing) SKYPUSH_TRACE_OUT("unregister event: {} from topic:{}", key.view(), topic);
    return false;
  }
  bool const delivered = route->second(*data, event, handler);
  if (tracing) {
    if (delivered)
      SKYPUSH_TRACE_OUT("");
    else
      SKYPUSH_TRACE_OUT("processing failed");
  }
  return delivered;
}

}  // namespace Velmorin::SkyPush
