#pragma once
// The reflection's description of the record in skyrest/records/farm_task_list.h.

#include <reflection/reflection.h>
#include <skyrest/records/farm_task_list.h>

VL_JSON_RECORD(TaskListResponse, id, user_id, print_number, status, name)
