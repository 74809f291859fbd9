#pragma once
// The reflection's description of the records in skyrest/records/printer_list.h. Only the
// library (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/printer_list.h>

VL_JSON_RECORD(OTAVersion, need_update, time_cost, force_update, panding, firmware_version, update_desc,
               target_version)
VL_JSON_RECORD(MachineData, pixel, res_x, res_y, size_x, size_y, size_z, anti_max, panding, suffix, format, name)
VL_JSON_RECORD(Parameter, curr_hotbed_temp, curr_nozzle_temp)
VL_JSON_RECORD(Feature, name, value, padding3, padding2, padding)
VL_JSON_RECORD(PrinterResponse, id, user_id, device_status, ready_status, is_printing, status, create_time,
               delete_time, machine_type, video_taskid, last_update_time, name, nonce, key, model, img,
               description, type, reason, msg, material_used, print_totaltime, machine_mac, material_type,
               label_name, compensation_layers, dual_platform_mode_enable, type_function_ids, color, features,
               machine_data, parameter, version)
