#pragma once
// One page of a printer's print tasks and of its print history. Field names are the JSON keys,
// in declaration order; the host is built against this layout. The two lists spell and type
// some keys differently (taskid and task_id; reason a number or a text; print_status and the
// times of other widths): each record reads its own.

#include <skyrest/export.h>

#include <cstdint>

struct PrintTaskResponse {
  std::uint32_t id;
  std::uint32_t taskid;
  std::uint32_t user_id;
  std::uint32_t printer_id;
  std::uint32_t gcode_id;
  std::uint32_t model;
  std::uint32_t estimate;
  std::uint32_t pause;
  std::uint32_t progress;  // whole percent; a fractional value reads as 0
  std::uint32_t print_status;
  std::uint32_t slice_status;
  std::uint32_t project_type;
  std::uint32_t create_time;  // seconds; a millisecond time does not fit and reads as 0
  std::uint32_t end_time;
  std::uint32_t reason;
  std::uint32_t machine_type;
  char* img;
  char* material;
  char* localtask;
  char* source;
  char* key;
  char* type;
  char* printer_name;
  char* machine_name;
  char* gcode_name;
};

struct PrintHistoryResponse {
  std::uint32_t printerID;
  std::uint32_t id;
  std::uint32_t task_id;
  std::int32_t print_status;
  std::int64_t create_time;
  std::int64_t end_time;
  char* reason;
  char* printer_name;
  char* gcode_name;
  char* img;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyPrintTaskResponse(PrintTaskResponse* record);
SKYREST_API void cloudFreePrintTaskResponse(PrintTaskResponse* record);
SKYREST_API void cloudCopyPrintHistoryResponse(PrintHistoryResponse* record);
SKYREST_API void cloudFreePrintHistoryResponse(PrintHistoryResponse* record);
}
