#pragma once
// The body of a task list request, filled from the call's five arguments in order. Member
// names are the JSON keys, in declaration order.

#include <reflection/reflection.h>

#include <cstdint>

struct TaskListRequest {
  std::int32_t page;
  std::int32_t limit;
  std::int32_t status;
  std::int32_t group_type;
  std::int32_t get_all;
};
VL_JSON_RECORD(TaskListRequest, page, limit, status, group_type, get_all)
