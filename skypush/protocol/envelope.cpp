#include <skypush/protocol/envelope.h>

#include <skypush/log.h>

#include <boost/json/value.hpp>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <typeinfo>

namespace Velmorin::SkyPush {

namespace {

char* copyText(std::string const& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void readText(boost::json::value const& value, std::string& member) {
  if (auto const* text = value.if_string()) {
    member.assign(text->data(), text->size());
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

// One member by its key: absent or null keeps the default.
template <typename Member>
void readMember(boost::json::object const& object, const char* key, Member& member) {
  SKYPUSH_TRACE_IN("field={}", key);
  auto const* value = object.if_contains(key);
  if (value == nullptr || value->is_null()) {
    SKYPUSH_TRACE_OUT("field is null or not found");
    return;
  }
  if constexpr (std::is_same_v<Member, std::string>)
    readText(*value, member);
  else
    readNumber(*value, member);
  SKYPUSH_TRACE_OUT("");
}

}  // namespace

void readEnvelope(boost::json::value const& message, CloudEventPack& envelope) {
  SKYPUSH_TRACE_IN("load_from_json for `{0}`", typeid(CloudEventPack).name());
  SKYPUSH_TRACE_IN("type name:{}", typeid(CloudEventPack).name());
  if (auto const* object = message.if_object()) {
    readMember(*object, "type", envelope.type);
    readMember(*object, "msgid", envelope.msgid);
    readMember(*object, "action", envelope.action);
    readMember(*object, "msg", envelope.msg);
    readMember(*object, "state", envelope.state);
    readMember(*object, "timestamp", envelope.timestamp);
    readMember(*object, "code", envelope.code);
    SKYPUSH_TRACE_OUT("");
  } else {
    auto const error = make_error_code(boost::json::error::not_object);
    SKYPUSH_TRACE_OUT("failed,errno={1}, msg={0}", error.message(), error.value());
  }
  SKYPUSH_TRACE_OUT("");
}

bool CloudEventPack::toEvent(SkyPushEvent& event, const char* topic) const {
  event = SkyPushEvent{};
  event.event = EventToEnum(type.c_str());
  if (event.event == EVENT_NONE) return false;
  event.action = ActionToEnum(event.event, action.c_str());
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
  device = copyText(std::string(begin, end));
}

void releaseEvent(SkyPushEvent& event) noexcept {
  for (char** text : {&event.msg, &event.topic, &event.msgid, &event.state, &event.device}) {
    std::free(*text);
    *text = nullptr;
  }
}

}  // namespace Velmorin::SkyPush
