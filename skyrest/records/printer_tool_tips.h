#pragma once
// The description of one tool function of a printer model: identifiers, a default value, an
// image and a video reference, and three lists of tips. Member names are the JSON keys.

#include <reflection/array_wrapper.h>
#include <skyrest/export.h>

#include <cstdint>

// One tip entry.
struct PrinterToolTip {
  char* img;
  char* value;
  char* des;
};

struct PrinterToolResponse {
  std::int32_t id;
  std::int32_t function_id;
  std::int32_t model_id;
  std::int32_t default_value;
  char* img;
  char* video;
  // A tip that is not a text is a null entry; the count still includes it.
  vl::json::ArrayWrapper<char*> tips;
  vl::json::ArrayWrapper<char*> middle_tip;
  vl::json::ArrayWrapper<PrinterToolTip> default_tip;
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopyPrinterToolResponse(PrinterToolResponse* record);
SKYREST_API void cloudFreePrinterToolResponse(PrinterToolResponse* record);
}
