// The user's printers, narrowed by the host's filter written as the JSON request.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/printers/printer_replies.h>
#include <skyrest/detail/records/printer_requests.h>

#include <string>
#include <vector>

// Posts the filter as JSON and hands the reply's printers to deliverList. A null filter, or one
// that fails arraysAddressed, is refused before jsonBody reads it; the null test must stay first
// because the second check dereferences the pointer.
void CloudClient::printerList(PrinterFilter const* filter) {
  using Reply = ResponseBase<std::vector<PrinterResponse>>;
  if (!filter || !skyrest::call::arraysAddressed(*filter)) {
    skyrest::call::refuse(this, EventType::PrinterList);
    return;
  }
  skyrest::call::sendForRecord<Reply>(this, UrlIndex::GetPrinters, skyrest::call::kPost, EventType::PrinterList,
                                      skyrest::call::jsonBody(*filter), CONTENT_TYPE_JSON, true,
                                      skyrest::call::deliverList<PrinterResponse>);
}
