// Set-up, routers and message push. No exception reaches the host: every failure is false or null.
#include <devlink/devlink.h>
#include <devlink/protocol/router.h>

#include <tracekit/logger.h>

#include <cstdlib>
#include <memory>

extern "C" {

// Returns 1 even when registering the logger throws, so a logging failure does not stop the host.
int SetupMach() {
  try {
    velmorin::logger::register_logger("devlink", false);
  } catch (...) {
  }
  return 1;
}

void ShutdownMach() {}

MachineMqttProtocol* CreateMachineInstance(int printerType, devlink::DevLinkHandler* handler) {
  if (!handler) return nullptr;
  try {
    // Until release() hands it to the caller, the unique_ptr deletes the router on every early
    // return and on an exception.
    auto router = std::make_unique<MachineMqttProtocol>(printerType, handler);
    if (!router->register_common_handler()) return nullptr;
    // Only printer type 1 has a handler set here; any other type gives null, after the common
    // handlers were registered.
    if (printerType != 1 || !router->register_fdm_handler()) return nullptr;
    return router.release();
  } catch (...) {
    return nullptr;
  }
}

void DestroyMachineInstance(MachineMqttProtocol* router) { delete router; }

// False stands alike for a null argument, an exception and a false result from Router.
bool PushMessage(MachineMqttProtocol* router, char const* topic, char const* payload, std::uint32_t length) {
  if (!router || !topic || !payload) return false;
  try {
    return router->Router(topic, payload, length);
  } catch (...) {
    return false;
  }
}

// Pairs with the strdup copies that the encoders and CreateTopic hand out.
void MachFree(void* text) { std::free(text); }

}  // extern "C"
