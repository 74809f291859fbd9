#pragma once
// The printer's reports as plain records. Member names are the JSON keys of the report and their
// order is the order in memory: the host declares the same layout. Strings are strdup copies,
// arrays are new[] blocks.

#include <reflection/array_wrapper.h>

#include <array>

namespace devlink::FDM::Report {

namespace detail {

struct Settings {
  float on_time, off_time, bottom_time, z_up_height, z_up_speed, z_down_speed;
  int bottom_layers;
  int padding;  // keeps the host's layout; no JSON key
};

struct SettingsAdv {
  float z_up_height_b0, z_up_speed_b0, z_down_speed_b0;
  float z_up_height_b1, z_up_speed_b1, z_down_speed_b1;
  float z_up_height_n0, z_up_speed_n0, z_down_speed_n0;
  float z_up_height_n1, z_up_speed_n1, z_down_speed_n1;
  int trans_layers;
  int padding;  // keeps the host's layout; no JSON key
};

struct DryingStatus {
  unsigned status, target_temp, duration, remain_time;
};

struct FeedStatus {
  int slot_index, type, current_status;
};

// One slot of a multi-colour box.
struct Slots {
  unsigned index, edit_status;
  int status;
  std::array<unsigned, 3> color;  // laid out as unsigned[3]
  int icon_type;
  vl::json::ArrayWrapper<signed char[4]> color_group;
  char* sku;
  char* type;
};

// One multi-colour box.
struct multiColorBox {
  unsigned id, status, model_id, auto_feed;
  int loaded_slot;
  unsigned temp;
  int curr_nozzle_temp;
  unsigned target_nozzle_temp;
  char* task_id;
  DryingStatus drying_status;
  FeedStatus feed_status;
  vl::json::ArrayWrapper<Slots> slots;
};

struct InfoUrls {
  char* fileUploadurl;
  char* rtspUrl;
};

struct InfoFeatures {
  bool auto_leveling_support, vibration_compensation_support, flow_calibration_support,
      drying_first_support, camera_timelapse_support, gcode_3mf_support;
};

struct InfoProject {
  int curr_layer, print_time, progress, remain_time, supplies_usage, total_layers;
  char* filename;
  char* localtask;
  char* taskid;
};

}  // namespace detail

struct PeripherieReponse {
  int camera, multiColorBox, udisk;
};

struct LightResponse {
  int type, status, brightness;
};

struct OTAVersionResponse {
  char* device_unionid;
  char* machine_version;
  char* peripheral_version;
  char* firmware_version;
};

struct AxisMoveResponse {
  float x, y, z;
};

struct TempatureResponse {
  float curr_hotbed_temp, curr_nozzle_temp, target_hotbed_temp, target_nozzle_temp;
};

struct PrintCommonResponse {
  char* taskid;
};

struct OTAUpgradeResponse {
  int total_step, current_step, current_progress;
};

struct FilamentTypeResponse {
  int type, current_status;
};

struct FilterElementResponse {
  int used, health;
};

struct ExtFilBoxResponse {
  int status_type, current_status, loaded;
  char* type;
  vl::json::ArrayWrapper<int> color;
};

struct MultiBoxInfoResponse {
  char* taskid;
  int loaded_slot = -1;
  int id = -1;
  vl::json::ArrayWrapper<detail::multiColorBox> multi_color_box;
};

struct PrintPrintingResponse {
  char* taskid;
  int task_mode, remain_time, print_time, curr_layer, total_layers, progress, anti_count;
  float supplies_usage, model_hight, z_thick;
  char* filename;
  detail::Settings settings;
  detail::SettingsAdv settings_adv;
};

struct PrintDownloadingResponse {
  char* taskid;
  int remain_time, progress, anti_count, print_time, curr_layer, total_layers;
  float supplies_usage, z_thick, model_hight;
  char* localtask;
  char* filename;
  detail::Settings settings;
  detail::SettingsAdv settings_adv;
};

struct InfoResponse {
  char* printerName;
  char* model;
  char* ip;
  char* version;
  char* state;
  int print_speed_mode, fan_speed_pct, aux_fan_speed_pct, box_fan_level;
  detail::InfoUrls urls;
  TempatureResponse temp;
  detail::InfoFeatures features;
  detail::InfoProject project;
};

// Reports the host interface names but this library never decodes; only the place of their
// strings matters to the copy functions.
struct NetworkQueryResponse {
  char* ssid;
  char* ip;
  char* mac;
  int signal;
  int padding;
};

struct SmartBoxResponse {
  int status, type, value, padding;
};

struct PrintUpdateResponse {
  char* taskid;
  int status, progress;
};

struct PrintRetectResponse {
  char* taskid;
  int status, result;
};

struct PrintIgnoreResponse {
  char* taskid;
  int status, padding;
};

struct PrintPreheatingResponse {
  char* taskid;
  char* filename;
  int status, remain_time;
};

struct PrintMonitoringResponse {
  char* taskid;
  int status, progress;
  char* filename;
};

struct ResinResponse {
  int status, type, remain, padding;
};

struct MCBDryStatusResponse {
  unsigned status, target_temp, duration, remain_time;
};

struct AutoOpStatusResponse {
  char* taskid;
  int status, padding;
};

struct FileResponse {
  long total, page, page_size;
  char* filename;
  long size;
};

}  // namespace devlink::FDM::Report
