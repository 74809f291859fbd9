// The farm envelopes.
#include "reply_case.h"

#include <skyrest/api/farm/farm_replies.h>

namespace replyfuzz {

// In allCases these two entries follow the thirteen service ones, so first bytes 13 and 14 pick
// them. An entry added here moves the numbers of every later area up by one.
std::span<Case const> farmCases() {
  static Case const cases[] = {
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<TaskListResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyTaskListResponse, cloudFreeTaskListResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<SlicerFileInfoResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopySlicerFileInfoResponse, cloudFreeSlicerFileInfoResponse); }); },
  };
  return cases;
}

}  // namespace replyfuzz
