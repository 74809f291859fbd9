#pragma once
// Control records the host fills; the encoders render them as the printer's JSON commands.
// Member names are the JSON keys; texts may be null (written as null).

#include <devlink/report.h>
#include <reflection/array_wrapper.h>

#include <array>

namespace devlink::FDM::Control {

namespace detail {

struct amsBoxMapping {
  unsigned paint_index, ams_index;
  std::array<unsigned short, 4> paint_color;  // laid out as unsigned short[4]
  std::array<unsigned short, 4> ams_color;
  char* material_type;
};

struct AmsSettings {
  bool use_ams;
  vl::json::ArrayWrapper<amsBoxMapping> ams_box_mapping;
};

struct AiSet {
  int status, count, type;
  int padding;  // not written
};

struct TaskSettings {
  int auto_leveling, vibration_compensation, flow_calibration, dry_mode;
  AiSet ai_settings;
  AiSet timelapse;
  devlink::FDM::Report::detail::DryingStatus drying_settings;
  vl::json::ArrayWrapper<char*> model_objects_skip_parts;
};

}  // namespace detail

struct Task {
  char* taskid;
  long err_code;
};

struct PrintStart {
  char* taskid;
  char* url;
  char* filename;
  char* md5;
  char* filepath;
  int filetype, project_type;
  long filesize;
  detail::AmsSettings ams_settings;
  detail::TaskSettings task_settings;
};

template <typename T>
struct BaseCtrl {
  char* type;
  char* action;
  char* msgid;
  long timestamp;
  T data;
};

template <>
struct BaseCtrl<void> {
  char* type;
  char* action;
  char* msgid;
  long timestamp;
};

}  // namespace devlink::FDM::Control
