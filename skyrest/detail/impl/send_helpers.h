#pragma once
// The three shapes most service calls take: a record for the host on success, or one event
// whatever the outcome (with values made by the call, or a fixed set of values on success).

#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/code_word.h>
#include <skyrest/detail/impl/function_handler.h>
#include <skyrest/detail/records/envelope.h>

#include <common/status_text.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace skyrest::send_detail {

inline constexpr int kHttpOk = 200;
inline constexpr int kMethodPost = 1;

template <typename R>
using Completion = std::function<void(int, R const&, CONTENT_TYPE_ID, IHeader*)>;

// A reply handler around a completion; null when there is no memory for it.
template <typename R>
ResHandler* newHandler(Completion<R> completion) {
  try {
    return new FunctionHandler<R>(std::move(completion));
  } catch (...) {
    SKYREST_LOG_ERROR("SEND FAILED: no memory for the reply handler");
    return nullptr;
  }
}

template <typename R>
bool send(CloudClient* client, UrlIndex endpoint, int method, std::string const& body, bool needToken,
          CONTENT_TYPE_ID contentType, Completion<R> completion) {
  ResHandler* const handler = newHandler<R>(std::move(completion));
  if (!handler) return false;
  return client->SendRequest(endpoint, method, body.data(), body.size(), handler, contentType, nullptr, 0,
                             needToken);
}

// The record completion: status 200 with code 1 hands the reply to onSuccess; anything else is
// one error event of type, with the server's code and message on 200 and the status and its
// text otherwise, carrying errorValues (values of the call a host needs to tell its failures
// apart, the no-token answer included).
template <typename R>
Completion<R> recordCompletion(CloudClient* client, EventType type, std::function<void(R const&)> onSuccess,
                               std::map<std::string, std::string> errorValues = {}) {
  return [client, type, onSuccess = std::move(onSuccess), errorValues = std::move(errorValues)](
             int status, R const& reply, CONTENT_TYPE_ID, IHeader*) {
    if (status == kHttpOk && reply.code == 1) {
      if (onSuccess) onSuccess(reply);
      return;
    }
    int const code = status == kHttpOk ? reply.code : status;
    char const* const msg = status == kHttpOk ? reply.msg.c_str() : StatusText(status);
    std::unique_ptr<CloudEvent> const event(client->mkEvent(1, type, skyrest::codeWord(code), msg));
    for (auto const& [key, value] : errorValues) event->SetValue(key.c_str(), value.c_str());
    client->sendEventToHandler(event.get());
  };
}

// One event for any outcome; a 200 reply's server code always takes the high category.
template <typename R>
std::unique_ptr<CloudEvent> outcomeEvent(CloudClient* client, EventType type, int status, R const& reply) {
  if (status == kHttpOk)
    return std::unique_ptr<CloudEvent>(
        client->mkEvent(reply.code != 1 ? 1 : 0, type, serverCodeWord(reply.code), reply.msg.c_str()));
  return std::unique_ptr<CloudEvent>(client->mkEvent(1, type, codeWord(status), StatusText(status)));
}

}  // namespace skyrest::send_detail

template <typename R>
bool SendRequesetCommonHandler(CloudClient* client, UrlIndex endpoint, EventType type, std::string const& body,
                               std::function<void(R const&)> const& onSuccess, bool needToken,
                               CONTENT_TYPE_ID contentType, int method) {
  using namespace skyrest::send_detail;
  return send<R>(client, endpoint, method, body, needToken, contentType, recordCompletion<R>(client, type, onSuccess));
}

template <typename R>
bool SendRequesetOnlySendEventCustom(CloudClient* client, UrlIndex endpoint, EventType type, std::string const& body,
                                     bool needToken, CONTENT_TYPE_ID contentType,
                                     std::function<void(R const&, std::unique_ptr<CloudEvent>&)> const& fill) {
  using namespace skyrest::send_detail;
  return send<R>(client, endpoint, kMethodPost, body, needToken, contentType,
                 [client, type, fill](int status, R const& reply, CONTENT_TYPE_ID, IHeader*) {
                   std::unique_ptr<CloudEvent> event = outcomeEvent(client, type, status, reply);
                   if (fill) fill(reply, event);
                   if (event) client->sendEventToHandler(event.get());
                 });
}

template <typename R>
bool SendRequesetOnlySendEvent(CloudClient* client, UrlIndex endpoint, EventType type, std::string const& body,
                               bool needToken, CONTENT_TYPE_ID contentType,
                               std::map<std::string, std::string> const& values) {
  return SendRequesetOnlySendEventCustom<R>(
      client, endpoint, type, body, needToken, contentType,
      [values](R const&, std::unique_ptr<CloudEvent>& event) {
        if (!event || event->isError) return;
        for (auto const& [key, value] : values) event->SetValue(key.c_str(), value.c_str());
      });
}
