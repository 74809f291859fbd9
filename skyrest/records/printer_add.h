#pragma once
// The printer a successful add bound to the account. Member names are the JSON keys: the
// printing flag is "is_printring", as the service spells it, and the id is a text here.

#include <skyrest/export.h>

#include <cstdint>

struct AddPrinterResponse {
  std::int32_t create_time;
  std::int32_t user_id;
  std::int32_t device_status;
  std::int32_t is_printring;
  std::int32_t machine_type;
  std::int32_t padding;
  char* id;
  char* model;
  char* name;
  char* key;
  char* type;
  char* description;
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopyAddPrinterResponse(AddPrinterResponse* record);
SKYREST_API void cloudFreeAddPrinterResponse(AddPrinterResponse* record);
}
