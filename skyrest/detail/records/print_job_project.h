#pragma once
// The reflection's description of the record in skyrest/records/print_job_project.h. Only the
// library (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/detail/records/print_job_project_state.h>
#include <skyrest/detail/records/print_job_slicing.h>
#include <skyrest/records/print_job_project.h>

VL_JSON_RECORD(ProjectInfoResponse, progress, print_status, printer_monitor, reason_id, slice_status,
               project_type, pause, task_mode, gcode_id, id, post_id, machine_type, print_speed_mode,
               fan_speed_pct, print_speed_pct, aux_fan_speed_pct, box_fan_level, is_feedback,
               objects_skip_number, z_thick, create_time, end_time, gcode_name, machine_name, img,
               reason, post_title, printer_name, type, key, material, total_time, material_unit,
               fan_limit, auto_operation, monitor, print_speed_model_des, device_message, slice_param,
               slice_result, set_limit, multi_color_box_dry_status, temp)
