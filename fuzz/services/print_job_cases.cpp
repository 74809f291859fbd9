// The print-job envelopes.
#include "reply_case.h"

#include <skyrest/api/print_jobs/print_job_replies.h>

namespace replyfuzz {

// Entries 19 to 25 of allCases: a first byte of 25 gives SliceStatus, and 26 already falls to the
// printer area. Adding one here would shift all eleven printer entries, so seeds that name them
// would reach a different envelope.
std::span<Case const> printJobCases() {
  // For the two list envelopes hostCopy copies and releases each record before it takes the next,
  // so at most one copy is alive, and an empty list calls neither function.
  static Case const cases[] = {
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<PrintTaskResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrintTaskResponse, cloudFreePrintTaskResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<PrintHistoryResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrintHistoryResponse, cloudFreePrintHistoryResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<PrintProjectDetailResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrintProjectDetailResponse, cloudFreePrintProjectDetailResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<ProjectInfoResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyProjectInfoResponse, cloudFreeProjectInfoResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<GCodeInfoResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyGCodeInfoResponse, cloudFreeGCodeInfoResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<ModelInfoResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyModelInfoResponse, cloudFreeModelInfoResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<SliceStatus>>(d, n, [](auto const&) {}); },
  };
  return cases;
}

}  // namespace replyfuzz
