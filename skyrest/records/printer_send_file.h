#pragma once
// The answer to sending a cloud file to several printers. Member names are the JSON keys.

#include <skyrest/export.h>

struct SendFileToPrintersResponse {
  char* msgid;
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopySendFileToPrintersResponse(SendFileToPrintersResponse* record);
SKYREST_API void cloudFreeSendFileToPrintersResponse(SendFileToPrintersResponse* record);
}
