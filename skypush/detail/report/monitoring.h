#pragma once
// The reflection's description of the records in skypush/report/monitoring.h. Only the library (and its
// tests) read and release reports, so only they include this.

#include <reflection/reflection.h>
#include <skypush/report/monitoring.h>

namespace Velmorin::SkyPush::Report {

VL_JSON_RECORD(CheckStatus, name, status, padding)
VL_JSON_RECORD(PrintMonitoring, taskid, checkStatus)
VL_JSON_RECORD(NetworkQueryReport, ip_addr, bssid, SSID, type, camera_status)
VL_JSON_RECORD(ResinReport, feed_type, status)
VL_JSON_RECORD(AutoOpStatus, name, support, editable, status)

}  // namespace Velmorin::SkyPush::Report
