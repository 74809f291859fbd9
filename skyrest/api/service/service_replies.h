#pragma once
// The envelopes of the service calls' replies, with their exported loaders and handlers.

#include <skyrest/api/service/exported_reply.h>
#include <skyrest/detail/records/multi_color_box.h>
#include <skyrest/detail/records/reference_data.h>

#include <vector>

// Every envelope, once: the calls see the declarations, exported_replies.cpp the definitions.
#define SKYREST_SERVICE_REPLIES(Each) \
  Each(ResponseBase<RegionResponse>) \
  Each(ResponseBase<std::vector<MaterialResponse>>) \
  Each(ResponseBase<std::vector<ReasonResponse>>) \
  Each(ResponseBase<std::vector<CountryResponse>>) \
  Each(ResponseBase<UpdateResponse>) \
  Each(ResponseBase<EngineVersion>) \
  Each(ResponseBase<std::vector<MultiBoxInfoResponse>>)

SKYREST_SERVICE_REPLIES(SKYREST_EXPORTED_REPLY)

// The country list's release is exported too, as the one instance its handler uses.
extern template SKYREST_API void vl::json::free_memory<std::vector<CountryResponse>>(
    std::vector<CountryResponse>&) noexcept;
