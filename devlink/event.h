#pragma once
// The decoded envelope of one printer message, handed to the host with every report.

#include <cstdint>

struct DevLinkEvent {
  std::int32_t event = 0;    // number of the envelope's "type"
  std::int32_t action = 0;   // number of the envelope's "action" under that event
  std::int32_t isError = 0;  // 1 when code is not 200
  std::int32_t code = 0;
  char* msg = nullptr;
  char* topic = nullptr;
  char* msgid = nullptr;
  char* state = nullptr;
};
