#pragma once
// The reflection's description of the records in skypush/report/print_progress.h. Only the library (and its
// tests) read and release reports, so only they include this.

#include <reflection/reflection.h>
#include <skypush/detail/report/settings.h>
#include <skypush/report/print_progress.h>

namespace Velmorin::SkyPush::Report {

VL_JSON_RECORD(ModelsProcessedInfoModels, auto_support, hollow, manual_support, punch,
               source_from, quillbay_sourceid, name)
VL_JSON_RECORD(ModelsProcessedInfo, scene_models_from, slice_paras_process, software_version,
               models)
VL_JSON_RECORD(SourceInfo, file_id, plant_index, source_type, import_other_models, code, padding,
               models_processed_info)
VL_JSON_RECORD(PrintDownloading, remain_time, progress, anti_count, print_time, curr_layer,
               total_layers, dual_platform_mode_enable, padding, supplies_usage, z_thick,
               model_hight, tensile_value, localtask, filename, taskid, compensation_layers,
               settings, settings_adv, source_info)
VL_JSON_RECORD(PrintPrinting, task_mode, remain_time, print_time, curr_layer, total_layers,
               progress, anti_count, tensile_value, padding, supplies_usage, model_hight, z_thick,
               filename, taskid, settings, settings_adv)

}  // namespace Velmorin::SkyPush::Report
