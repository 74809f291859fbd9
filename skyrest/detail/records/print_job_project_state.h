#pragma once
// The reflection's description of the records in skyrest/records/print_job_project_state.h.
// Only the library (and its tests) read, write, copy and release records, so only they include
// this.

#include <reflection/reflection.h>
#include <skyrest/detail/records/multi_color_box.h>
#include <skyrest/records/print_job_project_state.h>

namespace ResponseImpl {

VL_JSON_RECORD(FDMTempLimit, hotbed_temp_limit, nozzle_temp_limit)
VL_JSON_RECORD(FDMTemp, curr_hotbed_temp, curr_nozzle_temp, target_hotbed_temp, target_nozzle_temp,
               limit)
VL_JSON_RECORD(MCBDryStatus, id, temp, drying_status)
VL_JSON_RECORD(LimitSet, bott_layers, bott_time, exposure_time, off_time, field_4, field_3)
VL_JSON_RECORD(PrinteSpeedDes, title, print_speed_model_des)
VL_JSON_RECORD(Monitor, name, status, padding)
VL_JSON_RECORD(DeviceMessageSttings, on_time, off_time, bottom_time, bottom_layers, z_up_height,
               z_up_speed, z_down_speed)
VL_JSON_RECORD(DeviceMessage, task_mode, curr_layer, total_layers, dual_platform_mode_enable,
               remain_time, model_hight, supplies_usage, progress, z_thick, anti_count, print_time,
               timestamp, taskid, filename, compensation_layers, settings)

}  // namespace ResponseImpl
