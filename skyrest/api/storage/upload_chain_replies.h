#pragma once
// The envelopes of the upload chain's replies (space lock, confirmation), with their exported
// loaders and handlers.

#include <skyrest/api/service/exported_reply.h>
#include <skyrest/api/storage/storage_records.h>
#include <skyrest/detail/records/reference_data.h>

// Every envelope, once: the chain sees the declarations, upload_chain_replies.cpp the definitions.
#define SKYREST_UPLOAD_CHAIN_REPLIES(Each) \
  Each(ResponseBase<FileLock>) \
  Each(ResponseBase<ReasonResponse>)

SKYREST_UPLOAD_CHAIN_REPLIES(SKYREST_EXPORTED_REPLY)
