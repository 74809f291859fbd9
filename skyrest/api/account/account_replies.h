#pragma once
// The envelopes of the account calls' replies, with their exported loaders and handlers.

#include <skyrest/api/account/login_reply.h>
#include <skyrest/api/service/exported_reply.h>
#include <skyrest/records/account.h>

#include <vector>

SKYREST_EXPORTED_REPLY(ResponseBase<LoginDataImpl>)
SKYREST_EXPORTED_REPLY(ResponseBase<AccessTokenResponse>)
SKYREST_EXPORTED_REPLY(ResponseBase<UserInfo>)
SKYREST_EXPORTED_REPLY(ResponseBase<SapceInfo>)
SKYREST_EXPORTED_REPLY(ResponseBase<SlicerConfigResponse>)
SKYREST_EXPORTED_REPLY(ResponseBase<std::vector<SlicerConfigResponse>>)
