/*
 * Supplies the member lists that connect a parsed message to the report structs. read_json looks
 * up each listed name as a key and converts the value it finds into the member of that name, going
 * down into nested records by their own lists. The release and deep copy in record_memory.h rely
 * on the same lists to reach the strings and arrays a report owns, so a member belongs here even
 * if the printer seldom sends it.
 */
#pragma once
// The description of the reports in devlink/report.h. Only the library (and its tests) read,
// copy and release records, so only they include this.

#include <devlink/report.h>

#include <reflection/describe_record.h>

namespace devlink::FDM::Report::detail {
// These are the parts that reports nest. If the value found for a nested record is not an object,
// read_json returns without an error and the part keeps its defaults. A FeedStatus object holding
// only slot_index sets that member and leaves type and current_status as they were. A key named
// padding in a message is ignored, because for_each_keyed_member skips that member.
VL_DESCRIBE_RECORD(Settings, on_time, off_time, bottom_time, z_up_height, z_up_speed, z_down_speed,
                   bottom_layers, padding)
VL_DESCRIBE_RECORD(SettingsAdv, z_up_height_b0, z_up_speed_b0, z_down_speed_b0, z_up_height_b1,
                   z_up_speed_b1, z_down_speed_b1, z_up_height_n0, z_up_speed_n0, z_down_speed_n0,
                   z_up_height_n1, z_up_speed_n1, z_down_speed_n1, trans_layers, padding)
VL_DESCRIBE_RECORD(DryingStatus, status, target_temp, duration, remain_time)
VL_DESCRIBE_RECORD(FeedStatus, slot_index, type, current_status)
VL_DESCRIBE_RECORD(Slots, index, edit_status, status, color, icon_type, color_group, sku, type)
VL_DESCRIBE_RECORD(multiColorBox, id, status, model_id, auto_feed, loaded_slot, temp, curr_nozzle_temp,
                   target_nozzle_temp, task_id, drying_status, feed_status, slots)
VL_DESCRIBE_RECORD(InfoUrls, fileUploadurl, rtspUrl)
VL_DESCRIBE_RECORD(InfoFeatures, auto_leveling_support, vibration_compensation_support,
                   flow_calibration_support, drying_first_support, camera_timelapse_support,
                   gcode_3mf_support)
VL_DESCRIBE_RECORD(InfoProject, curr_layer, print_time, progress, remain_time, supplies_usage,
                   total_layers, filename, localtask, taskid)
}  // namespace devlink::FDM::Report::detail

namespace devlink::FDM::Report {
// Keys are matched exactly, so the spelling of a member is part of the message format: renaming
// model_hight in both struct and list would still compile, but the old key would no longer be
// found and the member would silently stay at its default. A value of the wrong kind in one listed
// member, such as a number for a text, makes load_from_json release the whole report and return
// false, not just drop that member.
VL_DESCRIBE_RECORD(PeripherieReponse, camera, multiColorBox, udisk)
VL_DESCRIBE_RECORD(LightResponse, type, status, brightness)
VL_DESCRIBE_RECORD(OTAVersionResponse, device_unionid, machine_version, peripheral_version, firmware_version)
VL_DESCRIBE_RECORD(AxisMoveResponse, x, y, z)
VL_DESCRIBE_RECORD(TempatureResponse, curr_hotbed_temp, curr_nozzle_temp, target_hotbed_temp, target_nozzle_temp)
VL_DESCRIBE_RECORD(PrintCommonResponse, taskid)
VL_DESCRIBE_RECORD(OTAUpgradeResponse, total_step, current_step, current_progress)
VL_DESCRIBE_RECORD(FilamentTypeResponse, type, current_status)
VL_DESCRIBE_RECORD(FilterElementResponse, used, health)
VL_DESCRIBE_RECORD(ExtFilBoxResponse, status_type, current_status, loaded, type, color)
VL_DESCRIBE_RECORD(MultiBoxInfoResponse, taskid, loaded_slot, id, multi_color_box)
VL_DESCRIBE_RECORD(PrintPrintingResponse, taskid, task_mode, remain_time, print_time, curr_layer,
                   total_layers, progress, anti_count, supplies_usage, model_hight, z_thick, filename,
                   settings, settings_adv)
VL_DESCRIBE_RECORD(PrintDownloadingResponse, taskid, remain_time, progress, anti_count, print_time,
                   curr_layer, total_layers, supplies_usage, z_thick, model_hight, localtask, filename,
                   settings, settings_adv)
VL_DESCRIBE_RECORD(InfoResponse, printerName, model, ip, version, state, print_speed_mode, fan_speed_pct,
                   aux_fan_speed_pct, box_fan_level, urls, temp, features, project)
VL_DESCRIBE_RECORD(NetworkQueryResponse, ssid, ip, mac, signal, padding)
VL_DESCRIBE_RECORD(SmartBoxResponse, status, type, value, padding)
VL_DESCRIBE_RECORD(PrintUpdateResponse, taskid, status, progress)
VL_DESCRIBE_RECORD(PrintRetectResponse, taskid, status, result)
VL_DESCRIBE_RECORD(PrintIgnoreResponse, taskid, status, padding)
VL_DESCRIBE_RECORD(PrintPreheatingResponse, taskid, filename, status, remain_time)
VL_DESCRIBE_RECORD(PrintMonitoringResponse, taskid, status, progress, filename)
VL_DESCRIBE_RECORD(ResinResponse, status, type, remain, padding)
VL_DESCRIBE_RECORD(MCBDryStatusResponse, status, target_temp, duration, remain_time)
VL_DESCRIBE_RECORD(AutoOpStatusResponse, taskid, status, padding)
VL_DESCRIBE_RECORD(FileResponse, total, page, page_size, filename, size)
}  // namespace devlink::FDM::Report
