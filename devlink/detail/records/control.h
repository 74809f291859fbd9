/*
 * Gives json_writer.h the keys and members of each command, from the BaseCtrl envelope down to the
 * nested settings.
 */
#pragma once
// The description of the control records in devlink/control.h, which the encoders write.

#include <devlink/control.h>
#include <devlink/detail/records/report.h>

#include <reflection/describe_record.h>

namespace devlink::FDM::Control::detail {
// A zeroed AiSet is written as {"status":0,"count":0,"type":0}, without padding. An ArrayWrapper
// member with a count above 0 and a null pointer makes the writer throw broken_array.
VL_DESCRIBE_RECORD(amsBoxMapping, paint_index, ams_index, paint_color, ams_color, material_type)
VL_DESCRIBE_RECORD(AmsSettings, use_ams, ams_box_mapping)
VL_DESCRIBE_RECORD(AiSet, status, count, type, padding)
VL_DESCRIBE_RECORD(TaskSettings, auto_leveling, vibration_compensation, flow_calibration, dry_mode,
                   ai_settings, timelapse, drying_settings, model_objects_skip_parts)
}  // namespace devlink::FDM::Control::detail

namespace devlink::FDM::Control {
// BaseCtrl<void> has no data member, so its command ends with timestamp and carries no data key.
VL_DESCRIBE_RECORD(Task, taskid, err_code)
VL_DESCRIBE_RECORD(PrintStart, taskid, url, filename, md5, filepath, filetype, project_type, filesize,
                   ams_settings, task_settings)
VL_DESCRIBE_RECORD(BaseCtrl<void>, type, action, msgid, timestamp)
VL_DESCRIBE_RECORD(BaseCtrl<Task>, type, action, msgid, timestamp, data)
VL_DESCRIBE_RECORD(BaseCtrl<PrintStart>, type, action, msgid, timestamp, data)
}  // namespace devlink::FDM::Control
