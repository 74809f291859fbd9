// Any reply bytes through the reply handler of a service or account envelope (chosen by the
// first byte), with the host copying the record inside the completion and freeing it after:
// no crash, no leak, no read past the reply.

#include <skyrest/api/account/account_replies.h>
#include <skyrest/api/service/service_replies.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

template <typename T>
void hostCopy(T const& record, void (*copy)(T*), void (*release)(T*)) {
  T kept = record;
  copy(&kept);
  release(&kept);
}

template <typename T>
void hostCopy(std::vector<T> const& records, void (*copy)(T*), void (*release)(T*)) {
  for (auto const& r : records) hostCopy(r, copy, release);
}

template <typename R, typename Keep>
void handle(std::uint8_t const* data, std::size_t size, Keep keep) {
  auto* handler = new FunctionHandler<R>([&](int, R const& reply, CONTENT_TYPE_ID, IHeader*) { keep(reply); });
  // The handler deletes itself; the body is a copy without terminator, as the transport hands it.
  std::vector<char> body(data, data + size);
  handler->handler(200, body.empty() ? nullptr : body.data(), static_cast<unsigned int>(body.size()),
                   CONTENT_TYPE_JSON, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t const which = data[0] % 13;
  ++data;
  --size;
  switch (which) {
    case 0: return handle<ResponseBase<RegionResponse>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyRegionResponse, cloudFreeRegionResponse); }), 0;
    case 1: return handle<ResponseBase<std::vector<MaterialResponse>>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyMaterialResponse, cloudFreeMaterialResponse); }), 0;
    case 2: return handle<ResponseBase<std::vector<ReasonResponse>>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyReasonResponse, cloudFreeReasonResponse); }), 0;
    case 3: return handle<ResponseBase<std::vector<CountryResponse>>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyCountryResponse, cloudFreeCountryResponse); }), 0;
    case 4: return handle<ResponseBase<UpdateResponse>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyUpdateResponse, cloudFreeUpdateResponse); }), 0;
    case 5: return handle<ResponseBase<EngineVersion>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyEngineVersion, cloudFreeEngineVersion); }), 0;
    case 6: return handle<ResponseBase<std::vector<MultiBoxInfoResponse>>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyMultiBoxInfoResponse, cloudFreeMultiBoxInfoResponse); }), 0;
    case 7: return handle<ResponseBase<LoginDataImpl>>(data, size, [](auto const& r) { hostCopy(r.data.user, cloudCopyLoginResponse, cloudFreeLoginResponse); }), 0;
    case 8: return handle<ResponseBase<AccessTokenResponse>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopyAccessTokenResponse, cloudFreeAccessTokenResponse); }), 0;
    case 9: return handle<ResponseBase<UserInfo>>(data, size, [](auto const& r) { hostCopy(r.data.user, cloudCopyUserInfoResponse, cloudFreeUserInfoResponse); }), 0;
    case 10: return handle<ResponseBase<SapceInfo>>(data, size, [](auto const&) {}), 0;
    case 11: return handle<ResponseBase<SlicerConfigResponse>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopySlicerConfigResponse, cloudFreeSlicerConfigResponse); }), 0;
    default: return handle<ResponseBase<std::vector<SlicerConfigResponse>>>(data, size, [](auto const& r) { hostCopy(r.data, cloudCopySlicerConfigResponse, cloudFreeSlicerConfigResponse); }), 0;
  }
}
