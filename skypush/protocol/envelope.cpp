#include <skypush/protocol/envelope.h>

#include <skypush/log.h>
#include <skypush/vocabulary.h>

#include <boost/json/value.hpp>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <limits>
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

constexpr std::string_view envelopeKeys[] = {"type", "msgid", "action", "msg", "state", "timestamp", "code"};

}  // namespace

void readEnvelope(boost::json::value const& message, CloudEventPack& envelope) {
  bool const tracing = log::enabled(velmorin::logger::trace);
  SKYPUSH_TRACE_IN("load_from_json for `{0}`", typeid(CloudEventPack).name());
  SKYPUSH_TRACE_IN("type name:{}", typeid(CloudEventPack).name());
  if (auto const* object = message.if_object()) {
    // One walk over the message finds every key (a JSON object holds each key once); the members
    // are then read in their own order.
    boost::json::value const* found[std::size(envelopeKeys)] = {};
    for (auto const& member : *object)
      for (std::size_t i = 0; i < std::size(envelopeKeys); ++i)
        if (member.key() == envelopeKeys[i]) {
          found[i] = &member.value();
          break;
        }
    readMember(tracing, "type", found[0], envelope.type);
    readMember(tracing, "msgid", found[1], envelope.msgid);
    readMember(tracing, "action", found[2], envelope.action);
    readMember(tracing, "msg", found[3], envelope.msg);
    readMember(tracing, "state", found[4], envelope.state);
    readMember(tracing, "timestamp", found[5], envelope.timestamp);
    readMember(tracing, "code", found[6], envelope.code);
    SKYPUSH_TRACE_OUT("");
  } else {
    auto const error = make_error_code(boost::json::error::not_object);
    SKYPUSH_TRACE_OUT("failed,errno={1}, msg={0}", error.message(), error.value());
  }
  SKYPUSH_TRACE_OUT("");
}

bool CloudEventPack::toEvent(SkyPushEvent& event, const char* topic) const {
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
  try {
    event.state = copyText(state);
    event.msgid = copyText(msgid);
    event.msg = copyText(msg);
    event.topic = copyText(topic);
    getDevice(event.device, topic);
  } catch (...) {
    releaseEvent(event);
    throw;
  }
  return true;
}

void CloudEventPack::getDevice(char*& device, const char* topic) {
  // strnlen keeps a short topic from being read past its terminator.
  if (::strnlen(topic, devicePrefixLength) < devicePrefixLength) return;
  const char* first = std::strchr(topic + devicePrefixLength, '/');
  if (first == nullptr) return;
  const char* begin = first + 1;
  const char* end = std::strchr(begin, '/');
  if (end == nullptr) return;
  device = copyText(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

void releaseEvent(SkyPushEvent& event) noexcept {
  for (char** text : {&event.msg, &event.topic, &event.msgid, &event.state, &event.device}) {
    std::free(*text);
    *text = nullptr;
  }
}

}  // namespace Velmorin::SkyPush
