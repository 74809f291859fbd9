#pragma once
// The host's farm batch print: one sliced file sent to several printers in one request. The host
// fills the record and passes it by pointer; the call reads it once, while it writes the
// request, and keeps nothing of it. Field names are the JSON keys, in declaration order.

#include <reflection/array_wrapper.h>
#include <skyrest/records/material_mapping.h>

#include <cstdint>

struct BatchDrying {
  std::int32_t duration;
  std::int32_t target_temp;
};

// Spelled as the service's record is spelled.
struct BatchTaskStting {
  std::int32_t ai_detect;
  std::int32_t camera_timelapse;
  std::int32_t auto_leveling;
  std::int32_t vibration_compensation;
  std::int32_t flow_calibration;
  std::int32_t dry_mode;
  BatchDrying drying_settings;
};

struct BatchData {
  std::int32_t file_id;
  std::int32_t filetype;
  std::int32_t project_type;
  std::int32_t evoke_from;
  BatchTaskStting task_settings;
};

// What the slicer computed for the file.
struct BatchResult {
  std::int32_t estimate;
  std::int32_t total_layers;
  double supplies_usage;
  char* print_time;  // may be null: written as null
};

// An array whose count is above 0 needs its elements: a null pointer there (printer ids, box
// mappings, their colours) is refused with the call's error event and nothing is sent.
struct BatchPrintTask {
  std::int32_t is_start_print;
  std::int32_t print_number;
  std::int32_t work_project_group_id;
  std::int32_t order_id;
  std::int32_t bulk_id;
  std::int32_t empty_group_id;
  vl::json::ArrayWrapper<int> printer_ids;
  AMSInfo ams_info;
  BatchData data;
  BatchResult slice_result;
};
