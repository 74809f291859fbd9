// Update information for the host application and the latest engine version.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/service/service_replies.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/event_handler.h>

#include <cstring>
#include <string>

namespace {
// The platform number the service knows the host by: 10 for the "pcf" device, 0 otherwise.
int platformOf(std::string const& device) { return device == "pcf" ? 10 : 0; }
}  // namespace

void CloudClient::getUpdateInfo(int versionCode) {
  using Reply = ResponseBase<UpdateResponse>;
  std::string const body = "{\"platform\":" + std::to_string(platformOf(deviceText())) +
                           ",\"version_code\":" + std::to_string(versionCode) + "}";
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::GetVersion, EventType::UpdateInfo, body,
      [this](Reply const& reply) { handler()->event(&reply.data); }, false, CONTENT_TYPE_JSON,
      skyrest::call::kPost);
}

void CloudClient::engineLatestVersion() {
  using Reply = ResponseBase<EngineVersion>;
  // The empty body of a GET still adds the "?" to the URL; the service expects it.
  static std::string const body;
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::EngineLatestVersion, EventType::EngineVersion, body,
      [this](Reply const& reply) { handler()->event(&reply.data); }, false, CONTENT_TYPE_FORM,
      skyrest::call::kGet);
}
