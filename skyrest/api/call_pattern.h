#pragma once
// The shape every cloud call takes once its request is written: a form or JSON body, a one-shot
// reply handler around a completion, the send step, and one of two completions.
//
// - Record completion (sendForRecord): status 200 with code 1 hands the envelope to the call's
//   delivery, which calls one EventHandler overload; anything else is one error event of the
//   call's type (SendRequesetCommonHandler in the client core).
// - Event completion (SendRequesetOnlySendEvent / ...Custom in the client core): one event for
//   every reply, server codes of a 200 reply always in the high category.
//
// A call whose arguments cannot be sent (a null text, record or array the request needs, a
// negative count) answers with refuse(): one error event of its own type with code -1, on the
// calling thread, and nothing reaches the network.

#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/code_word.h>
#include <skyrest/detail/impl/function_handler.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/detail/protocol_reflection/envelope.h>
#include <skyrest/detail/protocol_reflection/writer.h>
#include <skyrest/event_handler.h>

#include <common/content_type.h>
#include <common/status_text.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skyrest::call {

inline constexpr int kPost = 1;
inline constexpr int kGet = 2;
// The code of a request that was never set up.
inline constexpr int kNotSent = -1;

// The first element and the count of a list reply, as the list overloads take them.
template <typename T>
T const* first(std::vector<T> const& list) {
  return list.empty() ? nullptr : list.data();
}

template <typename T>
unsigned int count(std::vector<T> const& list) {
  return static_cast<unsigned int>(list.size());
}

// The paged list overloads take the paging values as unsigned numbers, as the reply gives them.
template <typename T>
void deliverPage(EventHandler* host, ResponseBase<std::vector<T>> const& reply) {
  host->event(first(reply.data), count(reply.data), static_cast<unsigned int>(reply.pageData.page),
              static_cast<unsigned int>(reply.pageData.page_count), static_cast<unsigned int>(reply.pageData.total));
}

template <typename T>
void deliverList(EventHandler* host, ResponseBase<std::vector<T>> const& reply) {
  host->event(first(reply.data), count(reply.data));
}

template <typename T>
void deliverRecord(EventHandler* host, ResponseBase<T> const& reply) {
  host->event(&reply.data);
}

// A host record written as the JSON body of a request (compact, keys in declaration order).
template <typename T>
std::string jsonBody(T const& record) {
  return vl::json::object_to_json(record);
}

// Answers a call that cannot be sent.
inline void refuse(CloudClient* client, EventType type) { client->sendErrorEvent(type, kNotSent); }

// The record completion: deliver(host, reply) on success, one error event of type otherwise.
template <typename R>
void sendForRecord(CloudClient* client, UrlIndex endpoint, int method, EventType type, std::string const& body,
                   CONTENT_TYPE_ID contentType, bool needToken,
                   std::function<void(EventHandler*, R const&)> deliver) {
  SendRequesetCommonHandler<R>(
      client, endpoint, type, body,
      [client, deliver = std::move(deliver)](R const& reply) {
        if (EventHandler* const host = client->handler()) deliver(host, reply);
      },
      needToken, contentType, method);
}

// A request with no body at all: a GET whose URL then has no "?". Completion as sendForRecord.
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

}  // namespace skyrest::call

namespace skyrest::call {

// The error event of a record completion: for a 200 reply the server's code and text, for any
// other status the status and its text; the code word by the code's category.
template <typename R>
std::unique_ptr<CloudEvent> failureEvent(CloudClient* client, EventType type, int status, R const& reply) {
  bool const answered = status == 200;
  return std::unique_ptr<CloudEvent>(client->mkEvent(1, type, skyrest::codeWord(answered ? reply.code : status),
                                                      answered ? reply.msg.c_str() : StatusText(status)));
}

// The record completion whose every error event, the no-token answer included, carries values
// of the call (the key an add was asked for, the host's text of an order).
template <typename R>
void sendForRecord(CloudClient* client, UrlIndex endpoint, int method, EventType type, std::string const& body,
                   CONTENT_TYPE_ID contentType, bool needToken, std::function<void(EventHandler*, R const&)> deliver,
                   std::map<std::string, std::string> errorValues) {
  skyrest::send_detail::send<R>(
      client, endpoint, method, body, needToken, contentType,
      [client, type, deliver = std::move(deliver), errorValues = std::move(errorValues)](
          int status, R const& reply, CONTENT_TYPE_ID, IHeader*) {
        if (status == 200 && reply.code == 1) {
          EventHandler* const host = client->handler();
          if (host && deliver) deliver(host, reply);
          return;
        }
        std::unique_ptr<CloudEvent> const event = failureEvent(client, type, status, reply);
        for (auto const& [key, value] : errorValues) event->SetValue(key.c_str(), value.c_str());
        client->sendEventToHandler(event.get());
      });
}

// True when every array of a host record (in nested records and array elements too) has
// storage for its count: an array with a null pointer and a count above 0 cannot be sent.
template <typename T>
bool arraysHeld(T const& value) {
  if constexpr (vl::json::is_array_wrapper<T>) {
    if (!value.data) return value.count == 0;
    for (std::uint64_t i = 0; i < value.count; ++i)
      if (!arraysHeld(value.data[i])) return false;
    return true;
  } else if constexpr (vl::json::described_record<T>) {
    bool held = true;
    vl::json::for_each_member<T>([&](auto member) { held = held && arraysHeld(value.*member.pointer); });
    return held;
  } else {
    return true;
  }
}

}  // namespace skyrest::call
