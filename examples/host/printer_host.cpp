/*
 * Keeps one print-start answer as deep copies: the callback copies first and then tries to claim
 * the empty slot, waitPrinting reads that slot, and the destructor frees what was kept.
 */
#include "printer_host.h"

PrinterHost::~PrinterHost() {
  if (printing_) {
    DepFree_DevLinkEvent(&printing_->event);
    DepFree_PrintCommonResponse(&printing_->report);
  }
}

void PrinterHost::onReportPrintCommon(Event const& event, R<devlink::FDM::Report::PrintCommonResponse> report) {
  if (report == nullptr) return;
  Printing copy{event, *report};  // plain memory first; the deep copies then own their texts
  DepCopy_DevLinkEvent(&copy.event);
  DepCopy_PrintCommonResponse(&copy.report);
  bool kept = false;
  waiting_.update([&] {
    if (!printing_) {
      printing_ = copy;
      kept = true;
    }
  });
  // The slot was already taken, so nothing else refers to these copies and they would leak.
  if (!kept) {
    DepFree_DevLinkEvent(&copy.event);
    DepFree_PrintCommonResponse(&copy.report);
  }
}

std::optional<PrinterHost::Printing> PrinterHost::waitPrinting() {
  waiting_.waitFor([&] { return printing_.has_value(); });
  return waiting_.read([&] { return printing_; });
}
