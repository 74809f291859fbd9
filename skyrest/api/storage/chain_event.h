#pragma once
// The event every step of the upload chain ends with: the server's code and message for a 200
// reply, the status and its text otherwise, and the request identifier.

#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/code_word.h>

#include <common/status_text.h>

#include <memory>
#include <string>

namespace skyrest::storage {

inline constexpr int kHttpOk = 200;

template <typename R>
void sendChainEvent(CloudClient* client, EventType type, int status, R const& reply, std::string const& requestID,
                    char const* fileID = nullptr) {
  try {
    bool const answered = status == kHttpOk;
    std::unique_ptr<CloudEvent> const event(
        answered ? client->mkEvent(reply.code != 1 ? 1 : 0, type, codeWord(reply.code), reply.msg.c_str())
                 : client->mkEvent(1, type, codeWord(status), StatusText(status)));
    event->SetValue("requestID", requestID.c_str());
    if (fileID) event->SetValue("fileID", fileID);
    client->sendEventToHandler(event.get());
  } catch (...) {
    // Nothing may unwind into the pool or the host's call.
  }
}

}  // namespace skyrest::storage
