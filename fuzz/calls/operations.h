#pragma once
// Every ICloudClient operation that sends a request, with the event type its answers carry and
// a call of it with arguments from the input. The file transfers (uploadFile, downloadFile) are
// not here: their answers come through the transfer handle's own reports.

#include "call_arguments.h"

#include <skyrest/cloud_client.h>

#include <span>

namespace callfuzz {

struct Operation {
  char const* name;
  // The type of every event the call is answered with.
  EventType type;
  // Makes the call; returns how many handler calls it owes: 1, or 0 for a call that sends
  // nothing and by its contract says nothing (feedback without content, materialList of 0).
  // The URL a call takes from the host is one on the loopback peer, or none.
  int (*call)(ICloudClient& client, CallArguments& args);
};

// In a fixed order: the first byte of an input names one, so new operations go at the end.
std::span<Operation const> operations();

}  // namespace callfuzz
