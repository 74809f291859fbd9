// Adding, removing and renaming the user's printers, and registering this device.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/printers/printer_replies.h>
#include <skyrest/detail/impl/query_builder.h>

#include <string>

void CloudClient::addPrinter(char const* key) {
  using Reply = ResponseBase<AddPrinterResponse>;
  if (!key) {
    skyrest::call::refuse(this, EventType::AddPrinter);
    return;
  }
  // Every error event names the key it was about, so a host adding several can tell them apart.
  skyrest::call::sendForRecord<Reply>(this, UrlIndex::AddPrinter, skyrest::call::kPost, EventType::AddPrinter,
                                      make_query("key", key, "support_fdm", 1), CONTENT_TYPE_FORM, true,
                                      skyrest::call::deliverRecord<AddPrinterResponse>, {{"cn", key}});
}

void CloudClient::delPrinter(unsigned int id) {
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(this, UrlIndex::UnsetPrinters, EventType::DelPrinter,
                                                       make_query("device_type", deviceText(), "id", id), true,
                                                       CONTENT_TYPE_FORM, {});
}

void CloudClient::renamePrinter(unsigned int id, char const* name) {
  using Reply = ResponseBase<RenamePrinter>;
  // The values are the service's confirmation, not the call's arguments.
  SendRequesetOnlySendEventCustom<Reply>(
      this, UrlIndex::PrinterInfo, EventType::RenamePrinter, make_query("id", id, "name", name), true,
      CONTENT_TYPE_FORM, [](Reply const& reply, std::unique_ptr<CloudEvent>& event) {
        if (!event || event->isError) return;
        event->SetValue("id", std::to_string(reply.data.id).c_str());
        event->SetValue("name", reply.data.name.c_str());
      });
}

void CloudClient::DeviceSave(char const* deviceId) {
  if (!deviceId) {
    skyrest::call::refuse(this, EventType::DeviceSave);
    return;
  }
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(
      this, UrlIndex::DeviceSave, EventType::DeviceSave,
      skyrest::call::jsonBody(skyrest::printers::DeviceSaveRequest{deviceId}), false, CONTENT_TYPE_JSON, {});
}
