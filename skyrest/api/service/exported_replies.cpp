// The one exported instance of each service reply's loader and handler.
#include <skyrest/api/service/service_replies.h>

SKYREST_EXPORT_REPLY(ResponseBase<RegionResponse>)
SKYREST_EXPORT_REPLY(ResponseBase<std::vector<MaterialResponse>>)
SKYREST_EXPORT_REPLY(ResponseBase<std::vector<ReasonResponse>>)
SKYREST_EXPORT_REPLY(ResponseBase<std::vector<CountryResponse>>)
SKYREST_EXPORT_REPLY(ResponseBase<UpdateResponse>)
SKYREST_EXPORT_REPLY(ResponseBase<EngineVersion>)
SKYREST_EXPORT_REPLY(ResponseBase<std::vector<MultiBoxInfoResponse>>)
