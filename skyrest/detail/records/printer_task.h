/*
 * Describes the task record that the printer detail description builds on.
 */
#pragma once
// The reflection's description of the record in skyrest/records/printer_task.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_task.h>

// padding is listed like the other members, so the reader looks for a key of that name too.
VL_JSON_RECORD(stPrinterTask, remain_time, curr_layer, total_layers, progress, print_status, pause, project_type,
               slice_status, task_id, estimate, padding, dual_platform_mode_enable, supplies_usage, print_time,
               on_time, estimate_supplies_usage, img, name, material_unit, compensation_layers)
