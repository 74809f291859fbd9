#pragma once
// Shared pieces of the calls that hand the host a record: the first element and count of a
// list reply, and the send of a request that carries no body at all (a GET whose URL then
// has no "?"), which the core's send templates do not offer.

#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/code_word.h>
#include <skyrest/detail/impl/function_handler.h>
#include <skyrest/detail/protocol_reflection/envelope.h>

#include <common/status_text.h>

#include <functional>
#include <memory>
#include <vector>

namespace skyrest::records {

template <typename T>
T const* first(std::vector<T> const& list) {
  return list.empty() ? nullptr : list.data();
}

template <typename T>
unsigned int count(std::vector<T> const& list) {
  return static_cast<unsigned int>(list.size());
}

inline constexpr int kMethodPost = 1;
inline constexpr int kMethodGet = 2;

// Status 200 with code 1 hands the reply to onSuccess; anything else is one error event of
// type, with the server's code and message on 200 and the status and its text otherwise.
template <typename R>
bool sendWithoutBody(CloudClient* client, UrlIndex endpoint, int method, EventType type,
                     CONTENT_TYPE_ID contentType, std::function<void(R const&)> onSuccess) {
  auto completion = [client, type, onSuccess](int status, R const& reply, CONTENT_TYPE_ID, IHeader*) {
    if (status == 200 && reply.code == 1) {
      onSuccess(reply);
      return;
    }
    if (status != 200) {
      client->sendErrorEvent(type, status);
      return;
    }
    std::unique_ptr<CloudEvent> const event(
        client->mkEvent(1, type, skyrest::codeWord(reply.code), reply.msg.c_str()));
    client->sendEventToHandler(event.get());
  };
  ResHandler* handler = nullptr;
  try {
    handler = new FunctionHandler<R>(std::move(completion));
  } catch (...) {
    return false;
  }
  return client->SendRequest(endpoint, method, nullptr, 0, handler, contentType, nullptr, 0, false);
}

}  // namespace skyrest::records
