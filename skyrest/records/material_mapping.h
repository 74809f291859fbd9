#pragma once
// The host's material mapping, written into the printer list filter and the farm batch print
// alike: which paint goes to which slot of the multi-colour box. Field names are the JSON keys,
// in declaration order; the call reads the host's record once, while it writes the request.

#include <reflection/array_wrapper.h>

#include <cstdint>

// One paint-to-slot entry.
struct AmsBoxMappingOrg {
  std::int32_t paint_index;
  std::int32_t ams_index;
  char* material_type;  // may be null: written as null
  vl::json::ArrayWrapper<int> paint_color;
  vl::json::ArrayWrapper<int> ams_color;
};

// The three padding members are ordinary members of the record: they are written like the rest.
struct AMSInfo {
  bool use_ams;
  std::int8_t padding2;
  std::int16_t padding1;
  std::int32_t padding;
  vl::json::ArrayWrapper<AmsBoxMappingOrg> ams_box_mapping;
};
