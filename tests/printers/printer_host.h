/*
 * Collects the records that printer calls hand to the host, so that a test can look at them after
 * the call. An event overload stores its argument in the list for that record type and then runs
 * the afterRecord hook; the destructor gives the stored copies back. Tests reach the lists through
 * the PrinterCloudTest fixture, which is built on PrinterHost. The copy macros, overloads, lists
 * and release calls go together by record type, so a change to one of them has to be carried
 * through the others.
 */
#pragma once
// The host of the printer calls: it keeps every printer record it is given through the record's
// cloudCopy pair, as a real host must, and releases the copies when it goes.

#include "service/cloud_fixture.h"

#include <skyrest/records/printer_add.h>
#include <skyrest/records/printer_control_token.h>
#include <skyrest/records/printer_detail.h>
#include <skyrest/records/printer_list.h>
#include <skyrest/records/printer_print_options.h>
#include <skyrest/records/printer_requests.h>
#include <skyrest/records/printer_send_file.h>
#include <skyrest/records/printer_shelves.h>
#include <skyrest/records/printer_status.h>
#include <skyrest/records/printer_tool_tips.h>

#include <functional>

SERVICETEST_COPY(PrinterResponse)
SERVICETEST_COPY(AddPrinterResponse)
SERVICETEST_COPY(PrinterDetailResponse)
SERVICETEST_COPY(PrinterStatusResponse)
SERVICETEST_COPY(PrinterToolResponse)
SERVICETEST_COPY(PrintOptionsResponse)
SERVICETEST_COPY(GetExternalShelvesResponse)
SERVICETEST_COPY(TokenResponse)
SERVICETEST_COPY(SendFileToPrintersResponse)

namespace printertest {

// The using-declaration matters: overriding some event overloads would otherwise hide the base
// class's remaining ones from calls made on a PrinterHost.
class PrinterHost : public servicetest::Host {
 public:
  using servicetest::Host::event;

  // The body runs before the member lists are destroyed, so each list is still whole when its
  // copies are released.
  ~PrinterHost() {
    release(printers);
    release(added);
    release(details);
    release(statuses);
    release(tools);
    release(options);
    release(shelves);
    release(tokens);
    release(sentFiles);
  }

  // Here r points to n records; the overloads without a count pass 1, so single records and arrays
  // take the same path through keep.
  void event(PrinterResponse const* r, unsigned int n) override {
    keep(printers, r, n);
    after();
  }
  void event(AddPrinterResponse const* r) override {
    keep(added, r, 1);
    after();
  }
  void event(PrinterDetailResponse const* r) override {
    keep(details, r, 1);
    after();
  }
  void event(PrinterStatusResponse const* r, unsigned int n) override {
    keep(statuses, r, n);
    after();
  }
  void event(PrinterToolResponse const* r) override {
    keep(tools, r, 1);
    after();
  }
  void event(PrintOptionsResponse const* r, unsigned int n) override {
    keep(options, r, n);
    after();
  }
  void event(GetExternalShelvesResponse const* r) override {
    keep(shelves, r, 1);
    after();
  }
  void event(TokenResponse const* r) override {
    keep(tokens, r, 1);
    after();
  }
  void event(SendFileToPrintersResponse const* r) override {
    keep(sentFiles, r, 1);
    after();
  }

  servicetest::Kept<PrinterResponse> printers;
  servicetest::Kept<AddPrinterResponse> added;
  servicetest::Kept<PrinterDetailResponse> details;
  servicetest::Kept<PrinterStatusResponse> statuses;
  servicetest::Kept<PrinterToolResponse> tools;
  servicetest::Kept<PrintOptionsResponse> options;
  servicetest::Kept<GetExternalShelvesResponse> shelves;
  servicetest::Kept<TokenResponse> tokens;
  servicetest::Kept<SendFileToPrintersResponse> sentFiles;
  // Runs inside each record overload after the record was kept (a host that throws, say).
  std::function<void()> afterRecord;

 private:
  // Calling an empty std::function throws std::bad_function_call, hence the check. Since keep has
  // already run, a hook that throws still leaves the record in its list for the destructor to
  // release.
  void after() {
    if (afterRecord) afterRecord();
  }
};

using PrinterCloudTest = servicetest::CloudTestOf<PrinterHost>;

}  // namespace printertest
