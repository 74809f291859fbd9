// The message centre's records: the count per message type and one page of messages.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/messages/message_replies.h>

#include <fmt/format.h>

#include <string>
#include <vector>

void CloudClient::getMessageCount() {
  using Reply = ResponseBase<std::vector<MessageCountResponse>>;
  // The empty body of a GET still adds the "?" to the URL; the service expects it.
  static std::string const body;
  skyrest::call::sendForRecord<Reply>(this, UrlIndex::GetMessageCount, skyrest::call::kGet, EventType::MessageCount,
                                      body, CONTENT_TYPE_JSON, true,
                                      skyrest::call::deliverList<MessageCountResponse>);
}

void CloudClient::getMessageList(int type, int page, int limit) {
  using Reply = ResponseBase<std::vector<MessageListResponse>>;
  // The service's own spacing: one blank after the first comma only.
  std::string const body = fmt::format(R"({{"type":{}, "page":{},"limit":{}}})", type, page, limit);
  skyrest::call::sendForRecord<Reply>(this, UrlIndex::GetMessages, skyrest::call::kPost, EventType::MessageList,
                                      body, CONTENT_TYPE_JSON, true,
                                      skyrest::call::deliverPage<MessageListResponse>);
}
