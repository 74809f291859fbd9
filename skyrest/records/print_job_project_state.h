#pragma once
// The state a print project reports with its information: temperatures and their limits, the
// drying state of the multi-colour box, the limit set of the exposure settings, the speed-mode
// descriptions, the monitor and automatic-operation entries, and the printer's device message.
// They reach the host only inside ProjectInfoResponse, which owns their texts and arrays.
// Field names are the JSON keys, in declaration order.

#include <reflection/array_wrapper.h>
#include <skyrest/records/multi_color_box.h>

#include <cstdint>

namespace ResponseImpl {

struct FDMTempLimit {
  vl::json::ArrayWrapper<int> hotbed_temp_limit;
  vl::json::ArrayWrapper<int> nozzle_temp_limit;
};

struct FDMTemp {
  std::int32_t curr_hotbed_temp;
  std::int32_t curr_nozzle_temp;
  std::int32_t target_hotbed_temp;
  std::int32_t target_nozzle_temp;
  FDMTempLimit limit;
};

// temp here is a number, unlike the temp of the project information.
struct MCBDryStatus {
  std::int32_t id;
  std::int32_t temp;
  DryingStatus drying_status;
};

// field_4 comes before field_3, as the layout has them.
struct LimitSet {
  vl::json::ArrayWrapper<double> bott_layers;
  vl::json::ArrayWrapper<double> bott_time;
  vl::json::ArrayWrapper<double> exposure_time;
  vl::json::ArrayWrapper<double> off_time;
  char* field_4;
  char* field_3;
};

// An element of print_speed_model_des, whose text member has the array's own key.
struct PrinteSpeedDes {
  char* title;
  char* print_speed_model_des;
};

// An element of monitor and of auto_operation.
struct Monitor {
  char* name;
  std::int32_t status;
  std::int32_t padding;
};

// The exposure settings of the running project; the layer count is a double like the times.
struct DeviceMessageSttings {
  double on_time;
  double off_time;
  double bottom_time;
  double bottom_layers;
  double z_up_height;
  double z_up_speed;
  double z_down_speed;
};

// The printer's message about the running project. Its counts and times are doubles, so a
// millisecond time stamp is held exactly.
struct DeviceMessage {
  std::int32_t task_mode;
  std::int32_t curr_layer;
  std::int32_t total_layers;
  std::int32_t dual_platform_mode_enable;
  double remain_time;
  double model_hight;
  double supplies_usage;
  double progress;
  double z_thick;
  double anti_count;
  double print_time;
  double timestamp;
  char* taskid;
  char* filename;
  char* compensation_layers;
  DeviceMessageSttings settings;
};

}  // namespace ResponseImpl
