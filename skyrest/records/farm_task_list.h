#pragma once
// One task group of the user's print farm, as a page of the task list hands it to the host.
// Field names are the JSON keys, in declaration order; the host is built against this layout.

#include <skyrest/export.h>

#include <cstdint>

struct TaskListResponse {
  std::int32_t id;
  std::int32_t user_id;
  std::int32_t print_number;
  std::int32_t status;
  char* name;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyTaskListResponse(TaskListResponse* record);
SKYREST_API void cloudFreeTaskListResponse(TaskListResponse* record);
}
