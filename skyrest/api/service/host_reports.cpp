// What the host hands the service: a feedback text and a client report to a URL it names.
#include <skyrest/api/call_pattern.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/detail/impl/send_helpers.h>

#include <map>
#include <memory>
#include <string>

void CloudClient::feedback(char const* user, char const* content) {
  if (!content || !*content) return;
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(
      this, UrlIndex::Feedback, EventType::Feedback, make_query("content", content, "username", user),
      false, CONTENT_TYPE_FORM, {});
}

void CloudClient::clientReport(char const* url, char const* body, unsigned int length) {
  using Reply = ResponseBase<std::string>;
  ResHandler* handler = nullptr;
  try {
    handler = new FunctionHandler<Reply>([this](int status, Reply const& reply, CONTENT_TYPE_ID, IHeader*) {
      auto const event = skyrest::send_detail::outcomeEvent(this, EventType::ClientReport, status, reply);
      sendEventToHandler(event.get());
    });
  } catch (...) {
    return;
  }
  // The URL is the host's and may lie outside the service: the request is signed, and the send
  // path keeps the token for the configured service.
  SendRequest(url, skyrest::call::kPost, body, body ? length : 0, handler, CONTENT_TYPE_JSON,
              nullptr, 0, false);
}
