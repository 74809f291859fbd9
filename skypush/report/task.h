#pragma once
// Answers of a resin printer to print-task commands, and the state of its smart resin vat.

#include <skypush/report/settings.h>

namespace Velmorin::SkyPush::Report {

// A task whose settings were updated, or whose update failed.
struct PrintUpdate {
  char* taskid;
  Settings settings;
};

// A re-detection result.
struct PrintRetect {
  char* taskid;
  long detectType;
};

// Preheating before a print.
struct PrintPreheating {
  char* taskid;
  char* localtask;
  int heating_remain_time;
  int padding;
};

// Success of an ignore request.
struct PrintIgnore {
  char* taskid;
  long ignoreType;
};

// A task answer that carries only the task identifier (refusals, failures, busy).
struct PrintCommon {
  char* taskid;
};

// Heating state of the resin vat.
struct SmartBoxHeaInfo {
  int status;
  int temp;
};

// The smart resin vat.
struct SmartBoxReport {
  int cycle_status;
  int padding;
  SmartBoxHeaInfo heat_info;
};

}  // namespace Velmorin::SkyPush::Report
