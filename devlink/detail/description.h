/*
 * Turns plain structs into compile-time lists of member names and member pointers, so generic code
 * can walk a record without knowing its type. DEVLINK_DESCRIBE builds a list with Boost.Describe
 * and compares its length with the member count that Boost.PFR finds, which requires the records
 * to stay simple aggregates. for_each_member then pairs each name with a reference into a given
 * record, and described_record tells which types have such a list. The check compares counts
 * alone, so the order of the names has to be kept in step with the struct by hand.
 */
#pragma once
// The one description of every record: the reader, the deep copy, the release and the control
// writer all walk these member lists. Each list is checked against the record's real member
// count, so a member added to a record but not here fails to compile.

#include <devlink/control.h>
#include <devlink/event.h>
#include <devlink/report.h>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <boost/pfr.hpp>

#include <string_view>
#include <type_traits>

// Describes a record and checks the list against the record's real member count.
#define DEVLINK_DESCRIBE(Record, Members)                                                        \
  BOOST_DESCRIBE_STRUCT(Record, (), Members)                                                     \
  static_assert(boost::mp11::mp_size<boost::describe::describe_members<                          \
                        Record, boost::describe::mod_public>>::value == boost::pfr::tuple_size_v<Record>, \
                "the description of " #Record " must list every member");

namespace devlink::FDM::Report::detail {
// A list stands in the namespace of its record because Boost.Describe finds it by
// argument-dependent lookup. padding is listed like a real member, or the count would be one
// short: Settings has eight names here, of which for_each_member visits seven, and SettingsAdv has
// fourteen, of which it visits thirteen.
DEVLINK_DESCRIBE(Settings, (on_time, off_time, bottom_time, z_up_height, z_up_speed, z_down_speed,
                            bottom_layers, padding))
DEVLINK_DESCRIBE(SettingsAdv, (z_up_height_b0, z_up_speed_b0, z_down_speed_b0, z_up_height_b1, z_up_speed_b1,
                               z_down_speed_b1, z_up_height_n0, z_up_speed_n0, z_down_speed_n0, z_up_height_n1,
                               z_up_speed_n1, z_down_speed_n1, trans_layers, padding))
DEVLINK_DESCRIBE(DryingStatus, (status, target_temp, duration, remain_time))
DEVLINK_DESCRIBE(FeedStatus, (slot_index, type, current_status))
DEVLINK_DESCRIBE(Slots, (index, edit_status, status, color, icon_type, color_group, sku, type))
DEVLINK_DESCRIBE(multiColorBox, (id, status, model_id, auto_feed, loaded_slot, temp, curr_nozzle_temp,
                                 target_nozzle_temp, task_id, drying_status, feed_status, slots))
DEVLINK_DESCRIBE(InfoUrls, (fileUploadurl, rtspUrl))
DEVLINK_DESCRIBE(InfoFeatures, (auto_leveling_support, vibration_compensation_support, flow_calibration_support,
                                drying_first_support, camera_timelapse_support, gcode_3mf_support))
DEVLINK_DESCRIBE(InfoProject, (curr_layer, print_time, progress, remain_time, supplies_usage, total_layers,
                               filename, localtask, taskid))
}  // namespace devlink::FDM::Report::detail

namespace devlink::FDM::Report {
// A record used as a member counts as one name here, whatever it contains: InfoResponse has
// thirteen entries, and the fields of InfoProject are not repeated in it. A walk that is to go
// deeper needs the nested type to have its own description, as those above do. A misspelled name
// does not compile, since the macro forms a pointer to that member.
DEVLINK_DESCRIBE(PeripherieReponse, (camera, multiColorBox, udisk))
DEVLINK_DESCRIBE(LightResponse, (type, status, brightness))
DEVLINK_DESCRIBE(OTAVersionResponse, (device_unionid, machine_version, peripheral_version, firmware_version))
DEVLINK_DESCRIBE(AxisMoveResponse, (x, y, z))
DEVLINK_DESCRIBE(TempatureResponse, (curr_hotbed_temp, curr_nozzle_temp, target_hotbed_temp, target_nozzle_temp))
DEVLINK_DESCRIBE(PrintCommonResponse, (taskid))
DEVLINK_DESCRIBE(OTAUpgradeResponse, (total_step, current_step, current_progress))
DEVLINK_DESCRIBE(FilamentTypeResponse, (type, current_status))
DEVLINK_DESCRIBE(FilterElementResponse, (used, health))
DEVLINK_DESCRIBE(ExtFilBoxResponse, (status_type, current_status, loaded, type, color))
DEVLINK_DESCRIBE(MultiBoxInfoResponse, (taskid, loaded_slot, id, multi_color_box))
DEVLINK_DESCRIBE(PrintPrintingResponse, (taskid, task_mode, remain_time, print_time, curr_layer, total_layers,
                                         progress, anti_count, supplies_usage, model_hight, z_thick, filename,
                                         settings, settings_adv))
DEVLINK_DESCRIBE(PrintDownloadingResponse, (taskid, remain_time, progress, anti_count, print_time, curr_layer,
                                            total_layers, supplies_usage, z_thick, model_hight, localtask,
                                            filename, settings, settings_adv))
DEVLINK_DESCRIBE(InfoResponse, (printerName, model, ip, version, state, print_speed_mode, fan_speed_pct,
                                aux_fan_speed_pct, box_fan_level, urls, temp, features, project))
DEVLINK_DESCRIBE(NetworkQueryResponse, (ssid, ip, mac, signal, padding))
DEVLINK_DESCRIBE(SmartBoxResponse, (status, type, value, padding))
DEVLINK_DESCRIBE(PrintUpdateResponse, (taskid, status, progress))
DEVLINK_DESCRIBE(PrintRetectResponse, (taskid, status, result))
DEVLINK_DESCRIBE(PrintIgnoreResponse, (taskid, status, padding))
DEVLINK_DESCRIBE(PrintPreheatingResponse, (taskid, filename, status, remain_time))
DEVLINK_DESCRIBE(PrintMonitoringResponse, (taskid, status, progress, filename))
DEVLINK_DESCRIBE(ResinResponse, (status, type, remain, padding))
DEVLINK_DESCRIBE(MCBDryStatusResponse, (status, target_temp, duration, remain_time))
DEVLINK_DESCRIBE(AutoOpStatusResponse, (taskid, status, padding))
DEVLINK_DESCRIBE(FileResponse, (total, page, page_size, filename, size))
}  // namespace devlink::FDM::Report

// DevLinkEvent is declared in the global namespace, so its description stays outside the namespace
// blocks; inside one, the lookup by argument type would not find it.
DEVLINK_DESCRIBE(DevLinkEvent, (event, action, isError, code, msg, topic, msgid, state))

namespace devlink::FDM::Control::detail {
// Each std::array is one member, so amsBoxMapping counts five names although its two colours hold
// eight numbers. AiSet lists four names and is visited as three: status, count and type. The
// drying_settings member of TaskSettings is a report record and relies on the DryingStatus
// description above.
DEVLINK_DESCRIBE(amsBoxMapping, (paint_index, ams_index, paint_color, ams_color, material_type))
DEVLINK_DESCRIBE(AmsSettings, (use_ams, ams_box_mapping))
DEVLINK_DESCRIBE(AiSet, (status, count, type, padding))
DEVLINK_DESCRIBE(TaskSettings, (auto_leveling, vibration_compensation, flow_calibration, dry_mode, ai_settings,
                                timelapse, drying_settings, model_objects_skip_parts))
}  // namespace devlink::FDM::Control::detail

namespace devlink::FDM::Control {
// Each instance of BaseCtrl is a separate type and needs a line of its own; a new payload type
// without one does not satisfy described_record. BaseCtrl<void> is a specialization without data,
// so it lists four names where the other two list five.
DEVLINK_DESCRIBE(Task, (taskid, err_code))
DEVLINK_DESCRIBE(PrintStart, (taskid, url, filename, md5, filepath, filetype, project_type, filesize,
                              ams_settings, task_settings))
DEVLINK_DESCRIBE(BaseCtrl<void>, (type, action, msgid, timestamp))
DEVLINK_DESCRIBE(BaseCtrl<Task>, (type, action, msgid, timestamp, data))
DEVLINK_DESCRIBE(BaseCtrl<PrintStart>, (type, action, msgid, timestamp, data))
}  // namespace devlink::FDM::Control

namespace devlink::detail {

// True for a type with a description, const or not. References are not stripped, so test the
// record type itself and not a decltype that may be a reference.
template <typename T>
concept described_record = boost::describe::has_describe_members<std::remove_cv_t<T>>::value;

// Members that only hold the host's layout; they have no JSON key and are never read or written.
constexpr bool is_layout_padding(std::string_view name) { return name == "padding"; }

// Calls visit(name, member) for every described member of record but the layout padding, in
// declaration order; the name comes as a string_view, so lookups need not measure it.
template <described_record T, typename Visit>
void for_each_member(T& record, Visit&& visit) {
  // For a const record T is deduced as const, but descriptions exist for the plain type only,
  // hence the remove_const_t. The constness is not lost: record.*pointer still yields a const
  // member, so a writer can share this walk with a reader. mp_for_each passes one empty descriptor
  // object per member, in list order; members of a base class would not appear, as mod_inherited
  // is not requested.
  boost::mp11::mp_for_each<boost::describe::describe_members<std::remove_const_t<T>, boost::describe::mod_public>>(
      [&](auto member) {
        using Member = decltype(member);
        // The name is a constant of the descriptor's type, so the test is settled at compile time
        // and visit is not even instantiated for padding. A visitor therefore needs no overload
        // for the type of a padding member.
        if constexpr (!is_layout_padding(Member::name))
          visit(std::string_view(Member::name), record.*Member::pointer);
      });
}

}  // namespace devlink::detail
