// Countries, the client's region, the reasons list and the materials of a version.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/service/service_replies.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/event_handler.h>

#include <string>
#include <vector>

using skyrest::call::count;
using skyrest::call::first;

// The hot flag changes the endpoint only: both lists arrive as the same event type, so the host
// can't tell from the event which one it asked for.
void CloudClient::countries(bool hot) {
  using Reply = ResponseBase<std::vector<CountryResponse>>;
  // Both lists take the same body; only the path tells them apart.
  static std::string const body = "is_home=0";
  SendRequesetCommonHandler<Reply>(
      this, hot ? UrlIndex::CountryHot : UrlIndex::Country, EventType::Countries, body,
      [this](Reply const& reply) { handler()->event(first(reply.data), count(reply.data)); }, false,
      CONTENT_TYPE_FORM, skyrest::call::kPost);
}

// The handler gets the address of a member of the reply, so a host that keeps the region after the
// event must copy it inside the call.
void CloudClient::getRegion() {
  using Reply = ResponseBase<RegionResponse>;
  skyrest::call::sendWithoutBody<Reply>(this, UrlIndex::GetIpAddress, skyrest::call::kGet,
                                           EventType::Region, CONTENT_TYPE_FORM,
                                           [this](Reply const& reply) { handler()->event(&reply.data); });
}

void CloudClient::reasons() {
  using Reply = ResponseBase<std::vector<ReasonResponse>>;
  skyrest::call::sendWithoutBody<Reply>(
      this, UrlIndex::Reason, skyrest::call::kGet, EventType::Reasons, CONTENT_TYPE_FORM,
      [this](Reply const& reply) { handler()->event(first(reply.data), count(reply.data)); });
}

bool CloudClient::materialList(int verNum) {
  // Zero is the one number refused, with no request and no event; negative numbers are still sent.
  if (verNum == 0) return false;
  using Reply = ResponseBase<std::vector<MaterialResponse>>;
  // An integer needs no JSON escaping, so joining text is enough: 7 gives {"ver_num":7}.
  std::string const body = "{\"ver_num\":" + std::to_string(verNum) + "}";
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::MaterialList, EventType::MaterialList, body,
      [this](Reply const& reply) { handler()->event(first(reply.data), count(reply.data)); }, false,
      CONTENT_TYPE_JSON, skyrest::call::kPost);
  // True means the number was accepted and the send was called, not that the materials will
  // arrive.
  return true;
}
