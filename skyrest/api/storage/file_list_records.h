#pragma once
// The request bodies of the file list and the removal, and the envelopes of the file calls'
// replies with their exported loaders and handlers. Member names are the JSON keys, in
// declaration order.

#include <reflection/reflection.h>
#include <skyrest/api/service/exported_reply.h>
#include <skyrest/detail/records/cloud_files.h>
#include <skyrest/detail/records/envelope.h>

#include <cstdint>
#include <vector>

// The host passes 32-bit numbers; the service reads the first four as 64-bit ones.
struct FileListRequest {
  std::int64_t page;
  std::int64_t limit;
  std::int64_t file_type;
  std::int64_t orderby;
  std::int32_t machine_type;
};
VL_JSON_RECORD(FileListRequest, page, limit, file_type, orderby, machine_type)

struct FileRemoveRequest {
  std::vector<int> idArr;
};
VL_JSON_RECORD(FileRemoveRequest, idArr)

// Every envelope, once: the calls see the declarations, exported_replies.cpp the definitions.
#define SKYREST_FILE_REPLIES(Each) Each(ResponseBase<std::vector<FileInfoResponse>>)

SKYREST_FILE_REPLIES(SKYREST_EXPORTED_REPLY)
