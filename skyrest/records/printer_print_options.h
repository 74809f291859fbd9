#pragma once
// The print options the service offers per machine type. Member names are the JSON keys
// ("name" at both levels).

#include <reflection/array_wrapper.h>
#include <skyrest/export.h>

#include <cstdint>

struct PrintOptions {
  char* function_name;
  char* function_des;
  char* name;
};

struct PrintOptionsResponse {
  std::int32_t machine_type;
  std::int32_t padding;
  char* name;
  // Empty when the reply has no array here.
  vl::json::ArrayWrapper<PrintOptions> option;
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopyPrintOptionsResponse(PrintOptionsResponse* record);
SKYREST_API void cloudFreePrintOptionsResponse(PrintOptionsResponse* record);
}
