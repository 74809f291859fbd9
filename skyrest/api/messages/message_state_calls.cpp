// The message centre's events: whether a new message has arrived, marking messages as read and
// deleting them.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/messages/message_replies.h>
#include <skyrest/detail/impl/send_helpers.h>

#include <fmt/format.h>

#include <memory>
#include <string>

// These calls answer the host with one event each instead of a record. The new-message check adds
// a value to that event from the reply, while marking and deleting read no data from theirs and
// differ in how they build the JSON body. Deleting checks its input first and may refuse without
// sending.
void CloudClient::hasNewMessage() {
  using Reply = ResponseBase<NewMessage>;
  static std::string const body;
  SendRequesetOnlySendEventCustom<Reply>(this, UrlIndex::HasNewMessage, EventType::HasNewMessage, body, true,
                                         CONTENT_TYPE_JSON,
                                         [](Reply const& reply, std::unique_ptr<CloudEvent>& event) {
                                           // An error event goes on unchanged, since the flag
                                           // would be meaningless without a successful reply.
                                           if (!event || event->isError) return;
                                           event->SetValue("hasNewMessage", reply.data.hasNewMessage ? "1" : "0");
                                         });
}

void CloudClient::setMessageReaded(unsigned int id) {
  // Id 0 marks without naming a message, on an endpoint of its own.
  bool const one = id != 0;
  // Id 7 gives the body {"id":7}; id 0 gives an empty one, matching the endpoint chosen below.
  std::string const body = one ? fmt::format(R"({{"id":{}}})", id) : std::string();
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(this, one ? UrlIndex::SetReadById : UrlIndex::SetRead,
                                                       EventType::MessageRead, body, true, CONTENT_TYPE_JSON,
                                                       {{"id", std::to_string(id)}});
}

void CloudClient::deleteMessage(unsigned int* ids, unsigned int count) {
  auto const given = skyrest::call::idsOf<unsigned int>(ids, count);
  if (!given) {
    skyrest::call::refuse(this, EventType::DeleteMessage);
    return;
  }
  std::string body;
  // A failure while the text is built ends in the same refusal as unusable ids, so nothing
  // half-written is sent.
  try {
    // Doubled braces are literal ones to fmt: ids 3 and 5 become {"ids":[3,5]}.
    body = fmt::format(R"({{"ids":[{}]}})", fmt::join(*given, ","));
  } catch (...) {
    skyrest::call::refuse(this, EventType::DeleteMessage);
    return;
  }
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(this, UrlIndex::DeleteMessage, EventType::DeleteMessage, body,
                                                       true, CONTENT_TYPE_JSON, {});
}
