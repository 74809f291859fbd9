// The service and account envelopes.
#include "reply_case.h"

#include <skyrest/api/account/account_replies.h>
#include <skyrest/api/service/service_replies.h>

namespace replyfuzz {

// First group in allCases, entries 0 to 12, so a position in this array is also its number there:
// byte 0 is RegionResponse and 7 is LoginDataImpl. A new entry, even at the end of this array,
// pushes every farm, file, message, print-job and printer entry up by one, and the seeds made for
// them then pick a neighbour.
std::span<Case const> serviceCases() {
  // The login and user-info entries copy r.data.user, since their copy functions work on that
  // inner record, not on the whole data. SlicerConfigResponse comes twice, alone and as a list;
  // the same function pair serves both, because the vector overload of hostCopy calls the single
  // one for each record. An input of one byte reaches its entry with n equal to 0, and handle then
  // passes a null body of length 0.
  static Case const cases[] = {
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<RegionResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyRegionResponse, cloudFreeRegionResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<MaterialResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyMaterialResponse, cloudFreeMaterialResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<ReasonResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyReasonResponse, cloudFreeReasonResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<CountryResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyCountryResponse, cloudFreeCountryResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<UpdateResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyUpdateResponse, cloudFreeUpdateResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<EngineVersion>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyEngineVersion, cloudFreeEngineVersion); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<MultiBoxInfoResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyMultiBoxInfoResponse, cloudFreeMultiBoxInfoResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<LoginDataImpl>>(d, n, [](auto const& r) { hostCopy(r.data.user, cloudCopyLoginResponse, cloudFreeLoginResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<AccessTokenResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyAccessTokenResponse, cloudFreeAccessTokenResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<UserInfo>>(d, n, [](auto const& r) { hostCopy(r.data.user, cloudCopyUserInfoResponse, cloudFreeUserInfoResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<SapceInfo>>(d, n, [](auto const&) {}); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<SlicerConfigResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopySlicerConfigResponse, cloudFreeSlicerConfigResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<SlicerConfigResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopySlicerConfigResponse, cloudFreeSlicerConfigResponse); }); },
  };
  // The array is static, so the span stays valid after the return; allCases copies the function
  // pointers out of it.
  return cases;
}

}  // namespace replyfuzz
