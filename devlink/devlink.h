#pragma once
// libdevlink's C surface: set-up, routers, message push, topics, name lookups, release.
// Every function answers false, null or 0 for a null argument.

#include <devlink/copy.h>
#include <devlink/encode.h>
#include <devlink/event.h>
#include <devlink/export.h>
#include <devlink/handler.h>

#include <cstdint>

class MachineMqttProtocol;

extern "C" {

// Registers the logger name "devlink"; always 1.
DEVLINK_API int SetupMach();
DEVLINK_API void ShutdownMach();

// A router for printer type 1 (FDM) delivering to handler; null for any other type or handler.
DEVLINK_API MachineMqttProtocol* CreateMachineInstance(int printerType, devlink::DevLinkHandler* handler);
DEVLINK_API void DestroyMachineInstance(MachineMqttProtocol* router);

// Routes one received message on the calling thread: true when a route matched and the handler
// received its report. Several threads may push on one router at once (its route table is only
// read); the handler is then called on each of them, possibly concurrently. Any topic is taken:
// it is only handed on as DevLinkEvent::topic. The payload is the envelope
// {"type","action","state","code","msg","msgid","timestamp","data"}: type, action and state
// select the route (devlink/README.md lists the states), code 200 means no error. False alike
// for a message refused (malformed, or one whose decoding would cost more than 64 MiB) and one
// no route takes; which route calls which handler method: devlink/routes.md.
DEVLINK_API bool PushMessage(MachineMqttProtocol* router, char const* topic, char const* payload,
                             std::uint32_t length);

// first is the printer's model, second its device id, third the user's id.
//   kind 2: velmorin/velmorinCloud/v1/slicer/printer/<first>/<second>/<third>, the topic the
//           host publishes to the printer on;
//   kind 1: velmorin/velmorinCloud/v1/printer/public/<first>/<second>/#, the filter of the
//           printer's reports (third is not used).
// *out is a heap copy released with MachFree. False for a null argument and for a part the
// topic uses that holds "/", "+", "#" (it would add levels or wildcards) or a control character,
// or is not valid UTF-8, or makes the topic longer than 65,535 bytes (a broker ends the
// connection of a client that names such a topic). Other kinds return true and leave *out
// alone.
// Call it qualified, ::CreateTopic, where libskypush's header is included too: its
// Velmorin::SkyPush::CreateTopic has the same parameters and makes a bare call ambiguous under
// `using namespace Velmorin::SkyPush`.
DEVLINK_API bool CreateTopic(char** out, char const* first, char const* second, char const* third, int kind);

DEVLINK_API void MachFree(void* text);

DEVLINK_API int MachEventToEnum(char const* event);
DEVLINK_API char const* MachEnumToEvent(int event);
DEVLINK_API int MachActionToEnum(int event, char const* action);
DEVLINK_API char const* MachEnumToAction(int action);

}  // extern "C"
