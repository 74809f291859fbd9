#pragma once
// One printer's message router: envelope, route table, dispatch to the host's handler. The
// table is filled at creation and only read afterwards, so pushes need no lock.

#include <devlink/event.h>
#include <devlink/handler.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class MachineMqttProtocol {
 public:
  using Handler = std::function<bool(nlohmann::json&, DevLinkEvent const&, devlink::DevLinkHandler*)>;

  MachineMqttProtocol(int printerType, devlink::DevLinkHandler* handler);

  // False, leaving the existing route, when the key is taken.
  bool register_handler(std::string const& key, Handler const& function);
  bool register_common_handler();
  // The filament family has no routes beyond the common ones.
  bool register_fdm_handler();

  // True only when a route matched and its decoder delivered the report. Failures of the
  // message are false; exceptions of the host's method pass on to the caller.
  bool Router(char const* topic, char const* payload, std::uint32_t length);

 private:
  [[maybe_unused]] int printerType;
  devlink::DevLinkHandler* handler;
  std::map<std::string, Handler> handlers;
};
