#pragma once
// One entry of the status list of the user's printers: whether each is available (for a file,
// when the call names one). Member names are the JSON keys.

#include <skyrest/export.h>

#include <cstdint>

struct PrinterStatusResponse {
  std::uint32_t id;
  std::int32_t device_status;
  std::int32_t is_printing;
  std::int32_t available;
  std::int32_t machine_type;
  std::int32_t padding;
  char* name;
  char* key;
  char* model;
  char* img;
  char* description;
  char* type;
  char* reason;
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopyPrinterStatusResponse(PrinterStatusResponse* record);
SKYREST_API void cloudFreePrinterStatusResponse(PrinterStatusResponse* record);
}
