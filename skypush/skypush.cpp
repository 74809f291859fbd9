/*
 * Forms the host's entry points: creates and destroys routers, and turns exceptions from building
 * a router or routing a message into null or false.
 */
#include <skypush/skypush.h>

#include <skypush/log.h>
#include <skypush/protocol/payload_excerpt.h>
#include <skypush/protocol/router.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

namespace Velmorin::SkyPush {

bool Setup() {
  velmorin::logger::register_logger(log::loggerName, false);
  return true;
}

void Shutdown() {}

HandlerRouter* CreateInstance(PrinterType type, SkyPushHandler* handler) {
  if (handler == nullptr) return nullptr;
  try {
    auto router = std::make_unique<HandlerRouter>(type, handler);
    // An unknown family fails here, after the common table: the half-built router goes away.
    if (!router->regiser_handler()) return nullptr;
    // Ownership passes to the caller, to be ended by DestroyInstance; until here the unique_ptr
    // deletes the router on every other way out.
    return router.release();
  } catch (...) {
    return nullptr;
  }
}

void DestroyInstance(HandlerRouter* router) { delete router; }

bool PushMessage(HandlerRouter* router, const char* topic, const char* payload, std::uint32_t length) {
  if (router == nullptr || topic == nullptr || (payload == nullptr && length > 0)) return false;
  // Null gets this far only with length 0; the literal gives the router a non-null pointer.
  if (payload == nullptr) payload = "";
  // Declared before the try so that both catch blocks can log it.
  PayloadExcerpt const text{std::string_view(payload, length)};
  try {
    return router->Router(topic, payload, length);
  } catch (std::exception const& failure) {
    SKYPUSH_LOG(err, "PushMessage failed for {}: plyload:{}", failure.what(), text);
  } catch (...) {
    SKYPUSH_LOG(err, "PushMessage failed for {}: plyload:{}", "an exception of unknown type", text);
  }
  return false;
}

void CloudFree(char* text) { std::free(text); }

}  // namespace Velmorin::SkyPush
