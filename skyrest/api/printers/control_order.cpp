// One control order to one printer. The order number chooses the request and the answer:
// order 1 (print) carries the file-deletion flag and the host's paint-to-slot mapping, order
// 1001 answers with the control credentials, every other order with one event.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/printers/order_reply.h>
#include <skyrest/api/printers/printer_replies.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/records/printer_requests.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kPrintOrder = 1;
constexpr unsigned int kControlTokenOrder = 1001;

std::vector<std::uint16_t> channels(std::uint32_t color) {
  return {static_cast<std::uint16_t>((color >> 16) & 0xFF), static_cast<std::uint16_t>((color >> 8) & 0xFF),
          static_cast<std::uint16_t>(color & 0xFF)};
}

// The mapping as the form value "ams_info": the top byte of each colour is not sent.
std::string mappingText(AmsBoxMapping const* mapping, unsigned int count, bool useAms) {
  skyrest::printers::ams_info info{useAms, {}};
  info.ams_box_mapping.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    AmsBoxMapping const& entry = mapping[i];
    info.ams_box_mapping.push_back({entry.paint_index, entry.ams_index, channels(entry.paint_color),
                                    channels(entry.ams_color), entry.material_type});
  }
  return skyrest::call::jsonBody(info);
}

bool mappingUsable(AmsBoxMapping const* mapping, unsigned int count) {
  if (count == 0) return true;
  if (!mapping) return false;
  for (unsigned int i = 0; i < count; ++i)
    if (!mapping[i].material_type) return false;
  return true;
}

// The credentials go to the host as the reply holds them; a non-empty text of the host's own
// replaces the reply's additional in a shallow copy lent for the call, so the reply record is
// never written and is released as it was read.
void deliverToken(EventHandler* host, ResponseBase<TokenResponse> const& reply, std::string const& additional) {
  if (additional.empty()) {
    host->event(&reply.data);
    return;
  }
  TokenResponse lent = reply.data;
  lent.additional = const_cast<char*>(additional.c_str());
  host->event(&lent);
}

}  // namespace

void CloudClient::contrlPrinter(unsigned int printerId, unsigned int projectId, unsigned int orderId,
                                char const* data, int dataLength, char const* additional, int isDeleteFile,
                                AmsBoxMapping* mapping, unsigned int count, bool useAms) {
  bool const print = orderId == kPrintOrder;
  if (dataLength < -1 || (!data && dataLength != 0) || (print && !mappingUsable(mapping, count))) {
    skyrest::call::refuse(this, EventType::ControlPrinter);
    return;
  }
  std::string const dataText = dataLength == -1 ? std::string(data)
                                                : std::string(data ? data : "", static_cast<std::size_t>(dataLength));
  QueryMap pairs = make_query_value("order_id", orderId, "printer_id", printerId, "project_id", projectId, "data",
                                    dataText);
  if (print) append_(pairs, "is_delete_file", isDeleteFile);
  std::string body = make_query(pairs);
  // The mapping comes last, outside the key order.
  if (print && count != 0) body += "&" + make_query("ams_info", mappingText(mapping, count, useAms));
  std::string const hostText = additional ? additional : "";

  if (orderId == kControlTokenOrder) {
    skyrest::call::sendForRecord<ResponseBase<TokenResponse>>(
        this, UrlIndex::SendOrderControl, skyrest::call::kPost, EventType::ControlPrinter, body, CONTENT_TYPE_FORM,
        true,
        [hostText](EventHandler* host, ResponseBase<TokenResponse> const& reply) {
          deliverToken(host, reply, hostText);
        },
        {{"additional", hostText}});
    return;
  }
  std::string const order = std::to_string(orderId);
  std::string const printer = std::to_string(printerId);
  SendRequesetOnlySendEventCustom<ResponseBase<RemotePrint>>(
      this, UrlIndex::SendOrderControl, EventType::ControlPrinter, body, true, CONTENT_TYPE_FORM,
      [order, printer, hostText](ResponseBase<RemotePrint> const& reply, std::unique_ptr<CloudEvent>& event) {
        if (!event) return;
        event->SetValue("order", order.c_str());
        event->SetValue("printerID", printer.c_str());
        event->SetValue("additional", hostText.c_str());
        skyrest::printers::setOrderIds(*event, reply);
      });
}
