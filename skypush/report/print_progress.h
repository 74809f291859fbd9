#pragma once
// State of a running print job (also the firmware download report), and the report of a print
// start that is copying its file.

#include <skyrest/detail/protocol_reflection/array_wrapper.h>
#include <skyrest/detail/protocol_reflection/describe_record.h>
#include <skypush/report/settings.h>

namespace Velmorin::SkyPush::Report {

// One model that was processed into the printed file.
struct ModelsProcessedInfoModels {
  int auto_support;
  int hollow;
  int manual_support;
  int punch;
  int source_from;
  int quillbay_sourceid;
  char* name;
};
VL_JSON_RECORD(ModelsProcessedInfoModels, auto_support, hollow, manual_support, punch,
               source_from, quillbay_sourceid, name)

// How the printed file's models were prepared.
struct ModelsProcessedInfo {
  int scene_models_from;
  int slice_paras_process;
  char* software_version;
  vl::json::ArrayWrapper<ModelsProcessedInfoModels> models;
};
VL_JSON_RECORD(ModelsProcessedInfo, scene_models_from, slice_paras_process, software_version,
               models)

// Where the printed file came from.
struct SourceInfo {
  int file_id;
  int plant_index;
  int source_type;
  int import_other_models;
  int code;
  int padding;
  ModelsProcessedInfo models_processed_info;
};
VL_JSON_RECORD(SourceInfo, file_id, plant_index, source_type, import_other_models, code, padding,
               models_processed_info)

// Progress of a print job; "model_hight" is the key the printers send.
struct PrintDownloading {
  int remain_time;
  int progress;
  int anti_count;
  int print_time;
  int curr_layer;
  int total_layers;
  int dual_platform_mode_enable;
  int padding;
  float supplies_usage;
  float z_thick;
  float model_hight;
  float tensile_value;
  char* localtask;
  char* filename;
  char* taskid;
  char* compensation_layers;
  Settings settings;
  SettingsAdv settings_adv;
  SourceInfo source_info;
};
VL_JSON_RECORD(PrintDownloading, remain_time, progress, anti_count, print_time, curr_layer,
               total_layers, dual_platform_mode_enable, padding, supplies_usage, z_thick,
               model_hight, tensile_value, localtask, filename, taskid, compensation_layers,
               settings, settings_adv, source_info)

// A print start that is copying its file. The order differs from PrintDownloading on purpose:
// hosts see the structure itself.
struct PrintPrinting {
  int task_mode;
  int remain_time;
  int print_time;
  int curr_layer;
  int total_layers;
  int progress;
  int anti_count;
  int tensile_value;
  int padding;
  float supplies_usage;
  float model_hight;
  float z_thick;
  char* filename;
  char* taskid;
  Settings settings;
  SettingsAdv settings_adv;
};
VL_JSON_RECORD(PrintPrinting, task_mode, remain_time, print_time, curr_layer, total_layers,
               progress, anti_count, tensile_value, padding, supplies_usage, model_hight, z_thick,
               filename, taskid, settings, settings_adv)

}  // namespace Velmorin::SkyPush::Report
