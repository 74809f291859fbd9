#pragma once
// State of a running print job (also the firmware download report), and the report of a print
// start that is copying its file.

#include <reflection/array_wrapper.h>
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

// How the printed file's models were prepared.
struct ModelsProcessedInfo {
  int scene_models_from;
  int slice_paras_process;
  char* software_version;
  vl::json::ArrayWrapper<ModelsProcessedInfoModels> models;
};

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

}  // namespace Velmorin::SkyPush::Report
