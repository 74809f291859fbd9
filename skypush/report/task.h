#pragma once
// Answers of a resin printer to print-task commands, and the state of its smart resin vat.

#include <skyrest/detail/protocol_reflection/describe_record.h>
#include <skypush/report/settings.h>

namespace Velmorin::SkyPush::Report {

// A task whose settings were updated, or whose update failed.
struct PrintUpdate {
  char* taskid;
  Settings settings;
};
VL_JSON_RECORD(PrintUpdate, taskid, settings)

// A re-detection result.
struct PrintRetect {
  char* taskid;
  long detectType;
};
VL_JSON_RECORD(PrintRetect, taskid, detectType)

// Preheating before a print.
struct PrintPreheating {
  char* taskid;
  char* localtask;
  int heating_remain_time;
  int padding;
};
VL_JSON_RECORD(PrintPreheating, taskid, localtask, heating_remain_time, padding)

// Success of an ignore request.
struct PrintIgnore {
  char* taskid;
  long ignoreType;
};
VL_JSON_RECORD(PrintIgnore, taskid, ignoreType)

// A task answer that carries only the task identifier (refusals, failures, busy).
struct PrintCommon {
  char* taskid;
};
VL_JSON_RECORD(PrintCommon, taskid)

// Heating state of the resin vat.
struct SmartBoxHeaInfo {
  int status;
  int temp;
};
VL_JSON_RECORD(SmartBoxHeaInfo, status, temp)

// The smart resin vat.
struct SmartBoxReport {
  int cycle_status;
  int padding;
  SmartBoxHeaInfo heat_info;
};
VL_JSON_RECORD(SmartBoxReport, cycle_status, padding, heat_info)

}  // namespace Velmorin::SkyPush::Report
