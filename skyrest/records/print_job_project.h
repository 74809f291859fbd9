#pragma once
// The live information of one print project: its state and progress, the printer's speed and
// fan settings, its times, names and material, and the state records it holds by value or in
// arrays. Field names are the JSON keys, in declaration order; the host is built against this
// layout. Every text and array block is owned by the library until the callback returns; a
// host keeps the record with cloudCopyProjectInfoResponse, which copies all of them.

#include <reflection/array_wrapper.h>
#include <skyrest/export.h>
#include <skyrest/records/print_job_project_state.h>
#include <skyrest/records/print_job_slicing.h>

#include <cstdint>

// z_thick and the two times are doubles, while every other number is a 32-bit integer.
struct ProjectInfoResponse {
  std::int32_t progress;
  std::int32_t print_status;
  std::int32_t printer_monitor;
  std::int32_t reason_id;
  std::int32_t slice_status;
  std::int32_t project_type;
  std::int32_t pause;
  std::int32_t task_mode;
  std::uint32_t gcode_id;
  std::uint32_t id;
  std::uint32_t post_id;
  std::uint32_t machine_type;
  std::uint32_t print_speed_mode;
  std::int32_t fan_speed_pct;
  std::int32_t print_speed_pct;
  std::int32_t aux_fan_speed_pct;
  std::int32_t box_fan_level;
  std::int32_t is_feedback;
  std::int32_t objects_skip_number;
  double z_thick;
  double create_time;
  double end_time;
  char* gcode_name;
  char* machine_name;
  char* img;
  char* reason;
  char* post_title;
  char* printer_name;
  char* type;
  char* key;
  char* material;
  char* total_time;
  char* material_unit;
  vl::json::ArrayWrapper<int> fan_limit;
  vl::json::ArrayWrapper<ResponseImpl::Monitor> auto_operation;
  vl::json::ArrayWrapper<ResponseImpl::Monitor> monitor;
  vl::json::ArrayWrapper<ResponseImpl::PrinteSpeedDes> print_speed_model_des;
  ResponseImpl::DeviceMessage device_message;
  ResponseImpl::SliceParam slice_param;
  ResponseImpl::SliceResult slice_result;
  ResponseImpl::LimitSet set_limit;
  ResponseImpl::MCBDryStatus multi_color_box_dry_status;
  ResponseImpl::FDMTemp temp;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyProjectInfoResponse(ProjectInfoResponse* record);
SKYREST_API void cloudFreeProjectInfoResponse(ProjectInfoResponse* record);
}
