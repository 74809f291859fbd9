#pragma once
// The full detail of one printer: identifiers and flags, links, limits, base statistics, the
// current print task, the advanced-settings entry, machine data, temperatures, firmware, the
// multi-colour box and its firmware, an external shelf, and the lists of type functions,
// features and tools. Member names are the JSON keys.
//
// A fresh record (and one read from a "data" that is not an object) holds -1 in the four
// members so marked and in multi_color_box.loaded_slot, everything else zero. A reply without "data", or with a null
// one, reads as all zero, those five included; so does a missing or null multi_color_box.

#include <reflection/array_wrapper.h>
#include <skyrest/export.h>
#include <skyrest/records/multi_color_box.h>
#include <skyrest/records/printer_list.h>
#include <skyrest/records/printer_task.h>
#include <skyrest/records/printer_tools.h>

#include <cstdint>

struct PrinterBaseInfo {
  std::uint32_t print_count;
  std::uint32_t create_time;
  char* print_totaltime;
  char* material_type;
  char* material_used;
  char* description;
  char* firmware_version;
  char* machine_mac;
};

// All eight numbers are integers here: a fractional pixel size reads 0.
struct PrinterDetailMachineData {
  std::int32_t pixel;
  std::int32_t res_x;
  std::int32_t res_y;
  std::int32_t size_x;
  std::int32_t size_y;
  std::int32_t size_z;
  std::int32_t anti_max;
  std::int32_t padding;
  char* name;
  char* format;
  char* suffix;
};

struct PrinterDetailVersion {
  std::int32_t id;
  std::int32_t model_id;
  std::int32_t firmware_size;
  std::int32_t force_update;
  std::int32_t update_desc;  // a number here; a text under this key reads 0
  std::int32_t time_cost;
  std::int32_t create_date;
  std::int32_t min_model_firmware_id;
  char* machine_version;
  char* peripheral_version;
  char* firmware_name;
  char* firmware_version;
  char* firmware_url;
  char* parent_id;
  char* not_support_function;
  char* img;
};

// One colour value per item, not a packed colour.
struct PrinterExternalShelves {
  std::int32_t id;
  std::int32_t padding;
  char* type;
  vl::json::ArrayWrapper<int> color;
};

struct PrinterDetailResponse {
  std::int32_t id = 0;
  std::int32_t machine_type = 0;
  std::int32_t device_status = 0;
  std::int32_t is_printing = 0;
  std::int32_t need_update = -1;
  std::int32_t nozzle_diameter = -1;
  std::int32_t is_read_quick_start_url = -1;
  std::int32_t max_box_num = -1;
  std::int32_t rotate_deg = 0;
  std::int32_t padding = 0;
  char* key = nullptr;
  char* img = nullptr;
  char* name = nullptr;
  char* model = nullptr;
  char* help_url = nullptr;
  char* releasefilm_url = nullptr;
  char* quick_start_url = nullptr;
  char* maintenance_manual_url = nullptr;
  char* temp_limit = nullptr;
  char* free_temp_limit = nullptr;
  PrinterBaseInfo base{};
  stPrinterTask project{};
  stPrinterAdvance advance{};
  PrinterDetailMachineData machine_data{};
  Parameter parameter{};
  PrinterDetailVersion version{};
  // The box firmware's own starting -1 is not this record's: here need_update starts at 0.
  PrinterMultiColorBoxVersion multi_color_box_version{0};
  MultiBoxInfoResponse multi_color_box{};
  PrinterExternalShelves external_shelves{};
  vl::json::ArrayWrapper<int> type_function_ids{};
  vl::json::ArrayWrapper<Feature> features{};
  vl::json::ArrayWrapper<stPrinterTool> tools{};
};

// The host's copies (see skyrest/records/forward.h).
extern "C" {
SKYREST_API void cloudCopyPrinterDetailResponse(PrinterDetailResponse* record);
SKYREST_API void cloudFreePrinterDetailResponse(PrinterDetailResponse* record);
}
