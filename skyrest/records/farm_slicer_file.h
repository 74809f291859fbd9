#pragma once
// What the print farm knows of one sliced file: machine, estimate, layers, filament, thumbnail
// and the colours of its filaments. Field names are the JSON keys, in declaration order; the
// host is built against this layout.

#include <reflection/array_wrapper.h>
#include <skyrest/export.h>

#include <cstdint>

// One filament of the file: its colour channels as the service lists them, and its material.
struct SlicerFileInfoFilamentColor {
  vl::json::ArrayWrapper<std::int16_t> color;  // a value outside 16 bits reads as 0
  char* material_type;
};

struct SlicerFileInfoResponse {
  std::int32_t machine_type;
  std::int32_t estimate;
  std::int32_t total_layers;
  std::int32_t padding;  // an ordinary member with its own key
  double used_filament;
  double length_filament;
  char* ams_info;  // a text, not the host's material mapping
  char* name;
  char* machine_name;
  char* thumbnail;
  char* print_time;  // a text, not a number
  vl::json::ArrayWrapper<SlicerFileInfoFilamentColor> filament_color;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays, the colour blocks of every filament
// included; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopySlicerFileInfoResponse(SlicerFileInfoResponse* record);
SKYREST_API void cloudFreeSlicerFileInfoResponse(SlicerFileInfoResponse* record);
}
