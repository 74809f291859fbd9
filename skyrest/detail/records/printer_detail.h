/*
 * Describes the detailed reply for one printer, building on the box, list, task and tool
 * descriptions it includes. Those headers must stay included, since a nested record can be walked
 * only through its own description. PrinterDetailResponse can start in two ways: an absent value
 * gives all zero, while read_record, given a value that is not an object, returns the record with
 * its declared starts.
 */
#pragma once
// The reflection's description of the records in skyrest/records/printer_detail.h.

#include <reflection/reflection.h>
#include <skyrest/detail/records/multi_color_box.h>
#include <skyrest/detail/records/printer_list.h>
#include <skyrest/detail/records/printer_task.h>
#include <skyrest/detail/records/printer_tools.h>
#include <skyrest/records/printer_detail.h>

// Keys are found by name, so their order in the JSON does not matter. Similar records still differ
// in detail: this machine data lists padding, where MachineData in printer_list.h lists panding.
VL_JSON_RECORD(PrinterBaseInfo, print_count, create_time, print_totaltime, material_type, material_used,
               description, firmware_version, machine_mac)
VL_JSON_RECORD(PrinterDetailMachineData, pixel, res_x, res_y, size_x, size_y, size_z, anti_max, padding, name,
               format, suffix)
VL_JSON_RECORD(PrinterDetailVersion, id, model_id, firmware_size, force_update, update_desc, time_cost,
               create_date, min_model_firmware_id, machine_version, peripheral_version, firmware_name,
               firmware_version, firmware_url, parent_id, not_support_function, img)
VL_JSON_RECORD(PrinterExternalShelves, id, padding, type, color)
VL_JSON_RECORD(PrinterDetailResponse, id, machine_type, device_status, is_printing, need_update, nozzle_diameter,
               is_read_quick_start_url, max_box_num, rotate_deg, padding, key, img, name, model, help_url,
               releasefilm_url, quick_start_url, maintenance_manual_url, temp_limit, free_temp_limit, base,
               project, advance, machine_data, parameter, version, multi_color_box_version, multi_color_box,
               external_shelves, type_function_ids, features, tools)
// A reply without "data" (or with a null one) is all zero, the record's -1 starts included.
VL_JSON_ZERO_WHEN_ABSENT(PrinterDetailResponse)
