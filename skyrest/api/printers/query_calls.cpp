// What the service knows about the user's printers: detail, status, tools, print options and
// external shelves. The GETs carry their pairs as the URL's query.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/printers/printer_replies.h>
#include <skyrest/detail/impl/query_builder.h>

#include <string>
#include <vector>

using skyrest::call::kGet;
using skyrest::call::kPost;
using skyrest::call::sendForRecord;

void CloudClient::printerDetail(unsigned int id) {
  sendForRecord<ResponseBase<PrinterDetailResponse>>(this, UrlIndex::PrinterInfoV2, kGet, EventType::PrinterDetail,
                                                     make_query("id", id), CONTENT_TYPE_FORM, true,
                                                     skyrest::call::deliverRecord<PrinterDetailResponse>);
}

void CloudClient::printerStatus(unsigned int fileId, char const* fileExt) {
  // At most one pair: the file id when there is one, else the extension, else none.
  std::string query;
  if (fileId != 0) {
    query = make_query("file_id", fileId);
  } else if (fileExt) {
    query = make_query("file_ext", fileExt);
  }
  sendForRecord<ResponseBase<std::vector<PrinterStatusResponse>>>(
      this, UrlIndex::PrintersStatus, kGet, EventType::PrinterStatus, query, CONTENT_TYPE_JSON, true,
      skyrest::call::deliverList<PrinterStatusResponse>);
}

void CloudClient::printerTool(unsigned int id, unsigned int modelId, unsigned int typeFunctionId) {
  sendForRecord<ResponseBase<PrinterToolResponse>>(
      this, UrlIndex::PrinterTool, kGet, EventType::PrinterTool,
      make_query("id", id, "model_id", modelId, "type_function_id", typeFunctionId), CONTENT_TYPE_FORM, true,
      skyrest::call::deliverRecord<PrinterToolResponse>);
}

void CloudClient::PrintOptions() {
  // An empty query: the URL ends with a bare "?".
  sendForRecord<ResponseBase<std::vector<PrintOptionsResponse>>>(
      this, UrlIndex::GetPrintOption, kGet, EventType::PrintOptions, std::string(), CONTENT_TYPE_FORM, true,
      skyrest::call::deliverList<PrintOptionsResponse>);
}

void CloudClient::getExternalShelves(unsigned int printerId) {
  // Failures share the event type of sendToPrinters.
  sendForRecord<ResponseBase<GetExternalShelvesResponse>>(
      this, UrlIndex::GetExternalShelves, kPost, EventType::SendToPrinters, make_query("id", printerId),
      CONTENT_TYPE_FORM, true, skyrest::call::deliverRecord<GetExternalShelvesResponse>);
}
