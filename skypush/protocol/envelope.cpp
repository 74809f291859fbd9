#include <skypush/protocol/envelope.h>

#include <skypush/log.h>
#include <skypush/vocabulary.h>

#include <boost/json/value.hpp>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <limits>
#include <optional>
#include <typeinfo>

namespace Velmorin::SkyPush {

namespace {

char* copyText(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void readText(boost::json::value const& value, std::string_view& member) {
  if (auto const* text = value.if_string()) {
    member = *text;
    return;
  }
  auto const error = make_error_code(boost::json::error::not_string);
  SKYPUSH_LOG(err, "json_to_value failed,errno={1}, msg={0},kind={2}", error.message(), error.value(),
              static_cast<int>(value.kind()));
}

template <typename Number>
void readNumber(boost::json::value const& value, Number& member) {
  boost::system::error_code error;
  Number const number = value.to_number<Number>(error);
  if (!error) {
    member = number;
    return;
  }
  member = 0;
  SKYPUSH_LOG(warn, "to_number failed, err={},kind={},range:[{},{}]", error.message(), static_cast<int>(value.kind()),
              std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max());
}

// One member from the value found under its key (null: absent); absent or null keeps the default.
// Tracing is asked once per envelope: these lines are the bulk of a message's trace checks.
template <typename Member>
void readMember(bool tracing, const char* key, boost::json::value const* value, Member& member) {
  if (tracing) SKYPUSH_TRACE_IN("field={}", key);
  if (value == nullptr || value->is_null()) {
    if (tracing) SKYPUSH_TRACE_OUT("field is null or not found");
    return;
  }
  if constexpr (std::is_same_v<Member, std::string_view>)
    readText(*value, member);
  else
    readNumber(*value, member);
  if (tracing) SKYPUSH_TRACE_OUT("");
}

// The members the router reads, in the order found[] keeps them.
enum Key : std::size_t { kType, kMsgid, kAction, kMsg, kState, kTimestamp, kCode, kData, kKeys };

// Which of the keys a member's key is, kKeys for none. Told apart by length first: this runs for
// every member of every message.
Key keyOf(std::string_view key) {
  switch (key.size()) {
    case 3: return key == "msg" ? kMsg : kKeys;
    case 4:
      if (key == "type") return kType;
      if (key == "code") return kCode;
      return key == "data" ? kData : kKeys;
    case 5:
      if (key == "state") return kState;
      return key == "msgid" ? kMsgid : kKeys;
    case 6: return key == "action" ? kAction : kKeys;
    case 9: return key == "timestamp" ? kTimestamp : kKeys;
    default: return kKeys;
  }
}

}  // namespace

void readEnvelope(boost::json::value const& message, CloudEventPack& envelope) {
  boost::json::value const* data = nullptr;
  readEnvelope(message, envelope, data);
}

void readEnvelope(boost::json::value const& message, CloudEventPack& envelope, boost::json::value const*& data) {
  data = nullptr;
  bool const tracing = log::enabled(velmorin::logger::trace);
  if (tracing) {
    SKYPUSH_TRACE_IN("load_from_json for `{0}`", typeid(CloudEventPack).name());
    SKYPUSH_TRACE_IN("type name:{}", typeid(CloudEventPack).name());
  }
  if (auto const* object = message.if_object()) {
    // One walk over the message finds every key; the members are then read in their own order.
    // A key the parser kept twice counts with its last value, as the object's own lookup would.
    boost::json::value const* found[kKeys + 1] = {};
    for (auto const& member : *object) found[keyOf(member.key())] = &member.value();
    readMember(tracing, "type", found[kType], envelope.type);
    readMember(tracing, "msgid", found[kMsgid], envelope.msgid);
    readMember(tracing, "action", found[kAction], envelope.action);
    readMember(tracing, "msg", found[kMsg], envelope.msg);
    readMember(tracing, "state", found[kState], envelope.state);
    readMember(tracing, "timestamp", found[kTimestamp], envelope.timestamp);
    readMember(tracing, "code", found[kCode], envelope.code);
    data = found[kData];
    if (tracing) SKYPUSH_TRACE_OUT("");
  } else if (tracing) {
    auto const error = make_error_code(boost::json::error::not_object);
    SKYPUSH_TRACE_OUT("failed,errno={1}, msg={0}", error.message(), error.value());
  }
  if (tracing) SKYPUSH_TRACE_OUT("");
}

bool CloudEventPack::toEvent(SkyPushEvent& event, const char* topic) const { return toEvent(event, topic, {}); }

bool CloudEventPack::toEvent(SkyPushEvent& event, const char* topic, std::span<char> room) const {
  event = SkyPushEvent{};
  event.event = eventNumber(type);
  if (event.event == EVENT_NONE) return false;
  event.action = actionNumber(event.event, action);
  if (event.action == ACTION_NONE) {
    event = SkyPushEvent{};
    return false;
  }
  event.code = static_cast<std::int32_t>(static_cast<std::uint32_t>(code));
  event.isError = code != 200 ? 1 : 0;
  // The five texts share one block, state first: they live and go together, and every received
  // message makes one. The caller's room serves when they fit, so most messages allocate none.
  std::string_view const topicText(topic);
  std::optional<std::string_view> const device = deviceOf(topic);
  std::size_t const size = state.size() + msgid.size() + msg.size() + topicText.size() + 4 +
                           (device ? device->size() + 1 : 0);
  char* const block = size <= room.size() ? room.data() : static_cast<char*>(std::malloc(size));
  if (block == nullptr) throw std::bad_alloc();
  char* next = block;
  auto const place = [&next](std::string_view text) {
    char* const at = next;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    next += text.size() + 1;
    return at;
  };
  event.state = place(state);
  event.msgid = place(msgid);
  event.msg = place(msg);
  event.topic = place(topicText);
  if (device) event.device = place(*device);
  return true;
}

std::optional<std::string_view> CloudEventPack::deviceOf(const char* topic) {
  // strnlen keeps a short topic from being read past its terminator.
  if (::strnlen(topic, devicePrefixLength) < devicePrefixLength) return std::nullopt;
  const char* first = std::strchr(topic + devicePrefixLength, '/');
  if (first == nullptr) return std::nullopt;
  const char* begin = first + 1;
  const char* end = std::strchr(begin, '/');
  if (end == nullptr) return std::nullopt;
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

void CloudEventPack::getDevice(char*& device, const char* topic) {
  if (std::optional<std::string_view> const found = deviceOf(topic)) device = copyText(*found);
}

void releaseEvent(SkyPushEvent& event) noexcept { releaseEvent(event, {}); }

void releaseEvent(SkyPushEvent& event, std::span<char const> room) noexcept {
  // The block toEvent made starts with the state text.
  std::less<char const*> const before;
  bool const inRoom = !room.empty() && !before(event.state, room.data()) && before(event.state, room.data() + room.size());
  if (!inRoom) std::free(event.state);
  for (char** text : {&event.msg, &event.topic, &event.msgid, &event.state, &event.device}) *text = nullptr;
}

}  // namespace Velmorin::SkyPush
