#pragma once
// The envelopes of the farm calls' replies, with their exported loaders and handlers.

#include <skyrest/api/service/exported_reply.h>
#include <skyrest/detail/records/farm_slicer_file.h>
#include <skyrest/detail/records/farm_task_list.h>

#include <vector>

// Every envelope, once: the calls see the declarations, exported_replies.cpp the definitions.
#define SKYREST_FARM_REPLIES(Each) \
  Each(ResponseBase<std::vector<TaskListResponse>>) \
  Each(ResponseBase<SlicerFileInfoResponse>)

SKYREST_FARM_REPLIES(SKYREST_EXPORTED_REPLY)
