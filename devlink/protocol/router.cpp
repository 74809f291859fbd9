#include <devlink/protocol/router.h>

#include <devlink/detail/message_budget.h>
#include <devlink/detail/read_json.h>
#include <devlink/detail/record_memory.h>
#include <devlink/devlink.h>
#include <devlink/protocol/bounded_parse.h>
#include <devlink/protocol/envelope.h>

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

char* copy_text(char const* text) {
  devlink::detail::charge(devlink::detail::heap_block(std::strlen(text) + 1));
  char* copy = ::strdup(text);
  if (!copy) throw std::bad_alloc();
  return copy;
}

// The event's texts belong to the router and die with the call, however it ends.
struct OwnedEvent {
  DevLinkEvent event{};
  OwnedEvent() = default;
  OwnedEvent(OwnedEvent const&) = delete;
  OwnedEvent& operator=(OwnedEvent const&) = delete;
  ~OwnedEvent() { devlink::detail::release(event); }
};

}  // namespace

MachineMqttProtocol::MachineMqttProtocol(int printerType, devlink::DevLinkHandler* handler)
    : printerType(printerType), handler(handler) {}

bool MachineMqttProtocol::register_handler(std::string const& key, Handler const& function) {
  return handlers.try_emplace(key, function).second;
}

bool MachineMqttProtocol::register_fdm_handler() { return true; }

bool MachineMqttProtocol::Router(char const* topic, char const* payload, std::uint32_t length) {
  // Everything the message makes, from its parse to the host's call, shares one budget; a
  // message that would take more is refused like a malformed one.
  vl::json::read_budget budget(devlink::detail::kMessageBudget);
  nlohmann::json root;
  if (!devlink::detail::parse_message(payload, length, root, budget)) return false;

  MachEventPack envelope;
  if (!vl::json::load_from_json(envelope, root)) return false;

  // The report is moved out of the message, never copied: a copy would walk the whole document.
  nlohmann::json selected;
  auto const data = root.find("data");  // end() for a root that is not an object
  selected = data != root.end() ? std::move(*data) : std::move(root);

  int const event = MachEventToEnum(envelope.type.c_str());
  if (event == 0) return false;
  int const action = MachActionToEnum(event, envelope.action.c_str());
  if (action == 0) return false;

  OwnedEvent owned;
  owned.event.event = event;
  owned.event.action = action;
  owned.event.isError = envelope.code != 200 ? 1 : 0;
  owned.event.code = envelope.code;
  owned.event.state = copy_text(envelope.state.c_str());
  owned.event.msgid = copy_text(envelope.msgid.c_str());
  owned.event.msg = copy_text(envelope.msg.c_str());
  owned.event.topic = copy_text(topic);

  devlink::detail::charge(
      devlink::detail::text_block(envelope.type.size() + envelope.action.size() + envelope.state.size() + 2));
  auto const route = handlers.find(fmt::format("{}/{}/{}", envelope.type, envelope.action, envelope.state));
  if (route == handlers.end()) return false;
  return route->second(selected, owned.event, handler);
}
