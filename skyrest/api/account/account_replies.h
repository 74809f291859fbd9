#pragma once
// The envelopes of the account calls' replies, with their exported loaders and handlers.

#include <skyrest/api/account/login_reply.h>
#include <skyrest/api/service/exported_reply.h>
#include <skyrest/detail/records/account.h>

#include <vector>

// Every envelope, once: the calls see the declarations, exported_replies.cpp the definitions.
#define SKYREST_ACCOUNT_REPLIES(Each) \
  Each(ResponseBase<LoginDataImpl>) \
  Each(ResponseBase<AccessTokenResponse>) \
  Each(ResponseBase<UserInfo>) \
  Each(ResponseBase<SapceInfo>) \
  Each(ResponseBase<SlicerConfigResponse>) \
  Each(ResponseBase<std::vector<SlicerConfigResponse>>)

SKYREST_ACCOUNT_REPLIES(SKYREST_EXPORTED_REPLY)
