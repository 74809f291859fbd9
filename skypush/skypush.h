#pragma once
// libskypush for the host: routers that turn received cloud MQTT messages into calls of the
// host's SkyPushHandler, plus topics, MQTT credentials and the slicer's TLS material.

#include <skypush/credentials.h>
#include <skypush/export.h>
#include <skypush/pems.h>
#include <skypush/skypush_constant.h>

#include <cstdint>

namespace Velmorin::SkyPush {

class HandlerRouter;
class SkyPushHandler;

// Names the logger "skypush"; always true.
SKYPUSH_API bool Setup();
// Nothing to release.
SKYPUSH_API void Shutdown();

// A router for the printer family, borrowing the handler for its whole life; null for an unknown
// family or a null handler.
SKYPUSH_API HandlerRouter* CreateInstance(PrinterType type, SkyPushHandler* handler);
// Null is accepted. No PushMessage may run on the router any more.
SKYPUSH_API void DestroyInstance(HandlerRouter* router);

// Routes one received message on the calling thread. The payload is exactly length bytes (it
// needs no terminator). True only when a route delivered the report; nothing is thrown.
// Several threads may push on one router at once (the duplicate filter decides one message at
// a time); the handler is then called on each of them, possibly concurrently.
//
// topic is the one the message arrived on, a printer's report topic
// velmorin/velmorinCloud/v1/printer/public/<model>/<device>/<more>: the device is read by
// position (the level after the next "/" once 41 characters are skipped, closed by a "/"), the
// model level is not read. A topic without such a level is refused ("the topic holds no
// device"). The subscription filter of CreateTopic is refused so as a rule: its "+" in place of
// "printer" is six characters shorter and moves the count past its device level, unless its
// model part has six characters or more (skypush/README.md). The payload is the envelope
// {"type","action","state","code","msg","msgid","timestamp","data"}; type, action and state
// select the route, code 200 means no error. False alike for a message refused, dropped by the
// duplicate filter, without a route, or refused by its decoder; a refused message whose type
// and action resolve still counts for the duplicate filter (skypush/README.md). Which route
// calls which handler method, and the data key a route needs: skypush/routes.md.
SKYPUSH_API bool PushMessage(HandlerRouter* router, const char* topic, const char* payload, std::uint32_t length);

// Releases a text the library returned; null is accepted.
SKYPUSH_API void CloudFree(char* text);

}  // namespace Velmorin::SkyPush
