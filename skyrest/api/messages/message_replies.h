#pragma once
// The envelopes of the message-centre replies, with their exported loaders and handlers, and
// the data of the new-message reply, which reaches the host only as an event value.

#include <reflection/reflection.h>
#include <skyrest/api/service/exported_reply.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/detail/records/messages.h>

#include <vector>

struct NewMessage {
  bool hasNewMessage;
};
VL_JSON_RECORD(NewMessage, hasNewMessage)

// Every envelope, once: the calls see the declarations, exported_replies.cpp the definitions.
#define SKYREST_MESSAGE_REPLIES(Each) \
  Each(ResponseBase<std::vector<MessageListResponse>>) \
  Each(ResponseBase<std::vector<MessageCountResponse>>) \
  Each(ResponseBase<NewMessage>)

SKYREST_MESSAGE_REPLIES(SKYREST_EXPORTED_REPLY)
