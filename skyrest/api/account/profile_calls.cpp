// The user's profile and storage space.
#include <skyrest/api/account/account_replies.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/event_handler.h>

#include <string>

namespace {
constexpr int kNotSent = -1;
}  // namespace

// Length 0 is valid even with null data and sends an empty body; null data with a positive length
// is refused.
void CloudClient::updateUser(char const* data, int length) {
  // A negative length must never become a huge byte count.
  if (length < 0 || (!data && length > 0)) {
    sendErrorEvent(EventType::UpdateUser, kNotSent);
    return;
  }
  using Reply = ResponseBase<UserInfo>;
  // The cast relies on the check above having ruled out negative lengths. The bytes are copied by
  // length, so data needs no terminating NUL.
  std::string const body = length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::UserInfo, EventType::UpdateUser, body,
      [this](Reply const& reply) { handler()->event(&reply.data.user); }, true, CONTENT_TYPE_FORM, 1);
}

void CloudClient::spaceInfo() {
  using Reply = ResponseBase<SapceInfo>;
  static std::string const body;
  SendRequesetOnlySendEventCustom<Reply>(
      this, UrlIndex::GetUserStore, EventType::SpaceInfo, body, true, CONTENT_TYPE_FORM,
      [](Reply const& reply, std::unique_ptr<CloudEvent>& event) {
        // Failure events, and a missing event, pass through without the space values.
        if (!event || event->isError == 1) return;
        // Event values are texts, so the byte counts go out as decimal strings, such as "1024" for
        // 1024 bytes.
        event->SetValue("used", std::to_string(reply.data.used_bytes).c_str());
        event->SetValue("total", std::to_string(reply.data.total_bytes).c_str());
      });
}
