// The printer envelopes.
#include "reply_case.h"

#include <skyrest/api/printers/printer_replies.h>

namespace replyfuzz {

// Last group in allCases, entries 26 to 36 of 37, so a new envelope put at the end here leaves the
// numbers of all others unchanged. First bytes from 37 up wrap round by the modulo: 100 % 37 is
// 26, the printer list, and 255 % 37 is 33, the external shelves. That wrap depends on the total,
// so a new entry changes what those higher bytes pick.
std::span<Case const> printerCases() {
  // RenamePrinter and RemotePrint have no copy step: their callbacks ignore the reply, so these
  // entries exercise only the handler. The others hand r.data to a copy and release pair for its
  // own record type. hostCopy deduces T from all three arguments, so a pair made for another
  // record does not compile.
  static Case const cases[] = {
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<PrinterResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrinterResponse, cloudFreePrinterResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<AddPrinterResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyAddPrinterResponse, cloudFreeAddPrinterResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<RenamePrinter>>(d, n, [](auto const&) {}); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<PrinterDetailResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrinterDetailResponse, cloudFreePrinterDetailResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<PrinterStatusResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrinterStatusResponse, cloudFreePrinterStatusResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<PrinterToolResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrinterToolResponse, cloudFreePrinterToolResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<std::vector<PrintOptionsResponse>>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyPrintOptionsResponse, cloudFreePrintOptionsResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<GetExternalShelvesResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyGetExternalShelvesResponse, cloudFreeGetExternalShelvesResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<TokenResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopyTokenResponse, cloudFreeTokenResponse); }); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<RemotePrint>>(d, n, [](auto const&) {}); },
      [](std::uint8_t const* d, std::size_t n) { handle<ResponseBase<SendFileToPrintersResponse>>(d, n, [](auto const& r) { hostCopy(r.data, cloudCopySendFileToPrintersResponse, cloudFreeSendFileToPrintersResponse); }); },
  };
  return cases;
}

}  // namespace replyfuzz
