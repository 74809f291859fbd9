#pragma once
// The reflection's description of the records in skypush/report/task.h. Only the library (and its
// tests) read and release reports, so only they include this.

#include <reflection/reflection.h>
#include <skypush/detail/report/settings.h>
#include <skypush/report/task.h>

namespace Velmorin::SkyPush::Report {

VL_JSON_RECORD(PrintUpdate, taskid, settings)
VL_JSON_RECORD(PrintRetect, taskid, detectType)
VL_JSON_RECORD(PrintPreheating, taskid, localtask, heating_remain_time, padding)
VL_JSON_RECORD(PrintIgnore, taskid, ignoreType)
VL_JSON_RECORD(PrintCommon, taskid)
VL_JSON_RECORD(SmartBoxHeaInfo, status, temp)
VL_JSON_RECORD(SmartBoxReport, cycle_status, padding, heat_info)

}  // namespace Velmorin::SkyPush::Report
