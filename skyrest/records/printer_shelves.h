#pragma once
// The state of a printer's external shelf. Member names are the JSON keys.

#include <reflection/packed_color.h>
#include <skyrest/export.h>

#include <cstdint>

struct GetExternalShelvesResponse {
  std::uint32_t id;
  std::int32_t status_type;
  std::int32_t current_status;
  std::int32_t loaded;
  std::int32_t padding;
  PackedColor color;  // one packed colour; 0 when the reply's colour is refused
  char* type;
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopyGetExternalShelvesResponse(GetExternalShelvesResponse* record);
SKYREST_API void cloudFreeGetExternalShelvesResponse(GetExternalShelvesResponse* record);
}
