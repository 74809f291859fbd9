#pragma once
// Resin printer reports on monitoring checks, the network, resin feeding and automatic
// operations.

#include <skyrest/detail/protocol_reflection/array_wrapper.h>
#include <skyrest/detail/protocol_reflection/describe_record.h>

namespace Velmorin::SkyPush::Report {

// One monitoring check.
struct CheckStatus {
  char* name;
  int status;
  int padding;
};
VL_JSON_RECORD(CheckStatus, name, status, padding)

// Result of the printer's monitoring checks.
struct PrintMonitoring {
  char* taskid;
  vl::json::ArrayWrapper<CheckStatus> checkStatus;
};
VL_JSON_RECORD(PrintMonitoring, taskid, checkStatus)

// The printer's network connection; the key "SSID" is upper case.
struct NetworkQueryReport {
  char* ip_addr;
  char* bssid;
  char* SSID;
  int type;
  int camera_status;
};
VL_JSON_RECORD(NetworkQueryReport, ip_addr, bssid, SSID, type, camera_status)

// Resin feeding state; also the answer to reading the automatic-operation settings.
struct ResinReport {
  int feed_type;
  int status;
};
VL_JSON_RECORD(ResinReport, feed_type, status)

// One automatic operation.
struct AutoOpStatus {
  char* name;
  short support;
  short editable;
  int status;
};
VL_JSON_RECORD(AutoOpStatus, name, support, editable, status)

}  // namespace Velmorin::SkyPush::Report
