#pragma once
// The host's records given to the printer calls. A call reads them once, while it writes its
// request, and keeps nothing of them: the host may release them as soon as the call returns.

#include <reflection/array_wrapper.h>
#include <skyrest/records/material_mapping.h>

#include <cstdint>

// The filter of the printer list, written as the JSON request: member names are the keys, in
// declaration order. A null text is written as null. An array whose pointer is null while its
// count is above 0 (here, in ams_info or in a mapping entry) is refused: nothing is sent.
struct PrinterFilter {
  std::int16_t page;
  std::int16_t limit;
  std::int16_t is_farm;
  std::int16_t query_status;
  std::int32_t printer_id;
  std::int32_t machine_type;
  std::int32_t bulk_id;
  std::int16_t query_project;
  std::int16_t sort_by;
  char* type;
  char* label_name;
  vl::json::ArrayWrapper<int> printer_ids;
  AMSInfo ams_info;
};

// One paint-to-slot assignment of a print order. Colours: red in bits 16-23, green 8-15,
// blue 0-7; the top byte is not sent.
struct AmsBoxMapping {
  std::int32_t paint_index;
  std::int32_t ams_index;
  std::uint32_t paint_color;
  std::uint32_t ams_color;
  char* material_type;  // required: a null text refuses the order
};
