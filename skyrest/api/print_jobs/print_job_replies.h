#pragma once
// The envelopes of the print-job calls' replies, with their exported loaders and handlers.

#include <skyrest/api/print_jobs/call_records.h>
#include <skyrest/api/service/exported_reply.h>
#include <skyrest/detail/records/print_job_details.h>
#include <skyrest/detail/records/print_job_lists.h>
#include <skyrest/detail/records/print_job_project.h>

#include <vector>

// Every envelope, once: the calls see the declarations, exported_replies.cpp the definitions.
#define SKYREST_PRINT_JOB_REPLIES(Each) \
  Each(ResponseBase<std::vector<PrintTaskResponse>>) \
  Each(ResponseBase<std::vector<PrintHistoryResponse>>) \
  Each(ResponseBase<PrintProjectDetailResponse>) \
  Each(ResponseBase<ProjectInfoResponse>) \
  Each(ResponseBase<GCodeInfoResponse>) \
  Each(ResponseBase<ModelInfoResponse>) \
  Each(ResponseBase<SliceStatus>)

SKYREST_PRINT_JOB_REPLIES(SKYREST_EXPORTED_REPLY)
