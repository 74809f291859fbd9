#pragma once
// Resin printer reports on monitoring checks, the network, resin feeding and automatic
// operations.

#include <reflection/array_wrapper.h>

namespace Velmorin::SkyPush::Report {

// One monitoring check.
struct CheckStatus {
  char* name;
  int status;
  int padding;
};

// Result of the printer's monitoring checks.
struct PrintMonitoring {
  char* taskid;
  vl::json::ArrayWrapper<CheckStatus> checkStatus;
};

// The printer's network connection; the key "SSID" is upper case.
struct NetworkQueryReport {
  char* ip_addr;
  char* bssid;
  char* SSID;
  int type;
  int camera_status;
};

// Resin feeding state; also the answer to reading the automatic-operation settings.
struct ResinReport {
  int feed_type;
  int status;
};

// One automatic operation.
struct AutoOpStatus {
  char* name;
  short support;
  short editable;
  int status;
};

}  // namespace Velmorin::SkyPush::Report
