// Cloud files to printers: printing one on one printer, sending one to several.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/printers/order_reply.h>
#include <skyrest/api/printers/printer_replies.h>
#include <skyrest/detail/impl/query_builder.h>

#include <string>
#include <vector>

namespace {
// Printing on one printer sends a form with this order number and answers with an event, while
// sending to several posts a JSON list of printers and answers with a record. Only the latter
// checks its arguments, as it reads a host array.
constexpr int kPrintOrder = 1;
// The file is a cloud file of the user, printed as a project.
constexpr std::int32_t kCloudFile = 0;
constexpr std::int32_t kProject = 1;
}  // namespace

void CloudClient::remotePrint(unsigned int printerId, unsigned long fileId) {
  // This JSON text becomes a single form value: file 42 gives
  // {"file_id":42,"filetype":0,"project_type":1}.
  std::string const data = skyrest::call::jsonBody(skyrest::printers::RemotePrintSt{fileId, kCloudFile, kProject});
  SendRequesetOnlySendEventCustom<ResponseBase<RemotePrint>>(
      this, UrlIndex::SendOrder, EventType::RemotePrint,
      make_query("order_id", kPrintOrder, "printer_id", printerId, "data", data), true, CONTENT_TYPE_FORM,
      [](ResponseBase<RemotePrint> const& reply, std::unique_ptr<CloudEvent>& event) {
        // Only null is tested here because setOrderIds itself leaves error events alone.
        if (event) skyrest::printers::setOrderIds(*event, reply);
      });
}

void CloudClient::sendToPrinters(int fileId, int* printerIds, int count) {
  // A count of 0 passes even with a null array and sends an empty printer_ids list.
  if (count < 0 || (!printerIds && count > 0)) {
    skyrest::call::refuse(this, EventType::SendToPrinters);
    return;
  }
  skyrest::printers::send_file_to_printers_data request{fileId, {}};
  if (count > 0) request.printer_ids.assign(printerIds, printerIds + count);
  skyrest::call::sendForRecord<ResponseBase<SendFileToPrintersResponse>>(
      this, UrlIndex::SendFile, skyrest::call::kPost, EventType::SendToPrinters, skyrest::call::jsonBody(request),
      CONTENT_TYPE_JSON, true, skyrest::call::deliverRecord<SendFileToPrintersResponse>);
}
