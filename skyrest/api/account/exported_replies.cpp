// The one exported instance of each account reply's loader and handler.
#include <skyrest/api/account/account_replies.h>

SKYREST_EXPORT_REPLY(ResponseBase<LoginDataImpl>)
SKYREST_EXPORT_REPLY(ResponseBase<AccessTokenResponse>)
SKYREST_EXPORT_REPLY(ResponseBase<UserInfo>)
SKYREST_EXPORT_REPLY(ResponseBase<SapceInfo>)
SKYREST_EXPORT_REPLY(ResponseBase<SlicerConfigResponse>)
SKYREST_EXPORT_REPLY(ResponseBase<std::vector<SlicerConfigResponse>>)
