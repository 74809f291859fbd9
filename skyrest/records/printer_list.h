#pragma once
// One printer of the user's printer list: identifiers and states, its texts, the function ids
// of its type, its colours and features, its machine data, current temperatures and firmware
// update state. Member names are the JSON keys ("panding" included, as the service spells it).

#include <reflection/array_wrapper.h>
#include <reflection/packed_color.h>
#include <skyrest/export.h>

#include <cstdint>

// Firmware update state of a printer in the list.
struct OTAVersion {
  std::int32_t need_update;
  std::int32_t time_cost;
  std::int32_t force_update;
  std::int32_t panding;
  char* firmware_version;
  char* update_desc;
  char* target_version;
};

// Machine data of a printer in the list; the sizes are floating point here (the printer
// detail's machine data holds them as integers).
struct MachineData {
  float pixel;
  std::int32_t res_x;
  std::int32_t res_y;
  float size_x;
  float size_y;
  float size_z;
  std::int32_t anti_max;
  std::int32_t panding;
  char* suffix;
  char* format;
  char* name;
};

// Current temperatures; also a member of the printer detail.
struct Parameter {
  std::int32_t curr_hotbed_temp;
  std::int32_t curr_nozzle_temp;
};

// One feature of a printer; also an element of the printer detail's features.
struct Feature {
  char* name;
  bool value;
  std::int8_t padding3;
  std::int16_t padding2;
  std::int32_t padding;
};

struct PrinterResponse {
  std::int32_t id;
  std::int32_t user_id;
  std::int32_t device_status;
  std::int32_t ready_status;
  std::int32_t is_printing;
  std::int32_t status;
  std::int32_t create_time;
  std::int32_t delete_time;
  std::int32_t machine_type;
  std::int32_t video_taskid;
  std::int64_t last_update_time;
  char* name;
  char* nonce;
  char* key;
  char* model;
  char* img;
  char* description;
  char* type;
  char* reason;
  char* msg;
  // Texts, even where they look like numbers: a JSON number under these keys is refused.
  char* material_used;
  char* print_totaltime;
  char* machine_mac;
  char* material_type;
  char* label_name;
  char* compensation_layers;
  char* dual_platform_mode_enable;
  vl::json::ArrayWrapper<int> type_function_ids;
  // A refused colour reads 0.
  vl::json::ArrayWrapper<PackedColor> color;
  vl::json::ArrayWrapper<Feature> features;
  MachineData machine_data;
  Parameter parameter;
  OTAVersion version;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyPrinterResponse(PrinterResponse* record);
SKYREST_API void cloudFreePrinterResponse(PrinterResponse* record);
}
