#pragma once
// Records of the printer calls that never reach the host: the request bodies the calls write
// and the two small replies whose values become event values. Member names are the JSON keys,
// in declaration order.

#include <reflection/reflection.h>

#include <cstdint>
#include <string>
#include <vector>

// The data of a print or control order's reply: its message and task identifiers.
struct RemotePrint {
  std::string msgid;
  std::string task_id;
};
VL_JSON_RECORD(RemotePrint, msgid, task_id)

// The name and id of a renamed printer, as the service confirms them.
struct RenamePrinter {
  std::string name;
  std::uint32_t id;
};
VL_JSON_RECORD(RenamePrinter, name, id)

namespace skyrest::printers {

// One paint-to-slot entry of a print order, colours as three numbers: red, green, blue.
struct AmsBoxMappingRef {
  std::int32_t paint_index;
  std::int32_t ams_index;
  std::vector<std::uint16_t> paint_color;
  std::vector<std::uint16_t> ams_color;
  std::string material_type;
};
VL_JSON_RECORD(AmsBoxMappingRef, paint_index, ams_index, paint_color, ams_color, material_type)

// The mapping text of a print order (the form value "ams_info").
struct ams_info {
  bool use_ams;
  std::vector<AmsBoxMappingRef> ams_box_mapping;
};
VL_JSON_RECORD(ams_info, use_ams, ams_box_mapping)

// The file a remote print starts (the form value "data").
struct RemotePrintSt {
  std::uint64_t file_id;
  std::int32_t filetype;
  std::int32_t project_type;
};
VL_JSON_RECORD(RemotePrintSt, file_id, filetype, project_type)

struct send_file_to_printers_data {
  std::int32_t file_id;
  std::vector<std::int32_t> printer_ids;
};
VL_JSON_RECORD(send_file_to_printers_data, file_id, printer_ids)

struct DeviceSaveRequest {
  std::string device_id;
};
VL_JSON_RECORD(DeviceSaveRequest, device_id)

}  // namespace skyrest::printers
