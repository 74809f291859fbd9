/*
 * Describes a batch print order from its small parts up to BatchPrintTask, with the material
 * mapping descriptions included first so that nested records can be walked as well.
 */
#pragma once
// The reflection's description of the records in skyrest/records/farm_batch_print.h.

#include <reflection/reflection.h>
#include <skyrest/detail/records/material_mapping.h>
#include <skyrest/records/farm_batch_print.h>

// Renaming a member here changes its JSON key too, odd spellings included.
VL_JSON_RECORD(BatchDrying, duration, target_temp)
VL_JSON_RECORD(BatchTaskStting, ai_detect, camera_timelapse, auto_leveling, vibration_compensation,
               flow_calibration, dry_mode, drying_settings)
VL_JSON_RECORD(BatchData, file_id, filetype, project_type, evoke_from, task_settings)
VL_JSON_RECORD(BatchResult, estimate, total_layers, supplies_usage, print_time)
VL_JSON_RECORD(BatchPrintTask, is_start_print, print_number, work_project_group_id, order_id, bulk_id,
               empty_group_id, printer_ids, ams_info, data, slice_result)
