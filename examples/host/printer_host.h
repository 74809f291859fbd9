#pragma once
// The host's devlink::DevLinkHandler for the printer's own reports. The handler keeps the
// print-start answer and its event as deep copies (DepCopy_*), released with DepFree_* when it goes.

#include "waiting.h"

#include <devlink/devlink.h>

#include <optional>

class PrinterHost final : public devlink::DevLinkHandler {
 public:
  PrinterHost() = default;
  ~PrinterHost();
  PrinterHost(PrinterHost const&) = delete;
  PrinterHost& operator=(PrinterHost const&) = delete;

  void onReportPrintCommon(Event const& event, R<devlink::FDM::Report::PrintCommonResponse> report) override;

  // The first print-start answer and its event; the copies stay the handler's.
  struct Printing {
    DevLinkEvent event;
    devlink::FDM::Report::PrintCommonResponse report;
  };
  std::optional<Printing> waitPrinting();

 private:
  Waiting waiting_;
  std::optional<Printing> printing_;
};
