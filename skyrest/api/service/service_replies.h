#pragma once
// The envelopes of the service calls' replies, with their exported loaders and handlers.

#include <skyrest/api/service/exported_reply.h>
#include <skyrest/records/multi_color_box.h>
#include <skyrest/records/reference_data.h>

#include <vector>

SKYREST_EXPORTED_REPLY(ResponseBase<RegionResponse>)
SKYREST_EXPORTED_REPLY(ResponseBase<std::vector<MaterialResponse>>)
SKYREST_EXPORTED_REPLY(ResponseBase<std::vector<ReasonResponse>>)
SKYREST_EXPORTED_REPLY(ResponseBase<std::vector<CountryResponse>>)
SKYREST_EXPORTED_REPLY(ResponseBase<UpdateResponse>)
SKYREST_EXPORTED_REPLY(ResponseBase<EngineVersion>)
SKYREST_EXPORTED_REPLY(ResponseBase<std::vector<MultiBoxInfoResponse>>)
