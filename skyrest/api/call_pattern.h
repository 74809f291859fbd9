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

#include <reflection/writer.h>
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/code_word.h>
#include <skyrest/detail/impl/function_handler.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/event_handler.h>

#include <common/content_type.h>
#include <common/status_text.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <memory>
#include <string>
#include <type_traits>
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

// The record completion: deliver(host, reply) on success, one error event of type otherwise,
// carrying errorValues when the call gives any.
template <typename R>
void sendForRecord(CloudClient* client, UrlIndex endpoint, int method, EventType type, std::string const& body,
                   CONTENT_TYPE_ID contentType, bool needToken, std::function<void(EventHandler*, R const&)> deliver,
                   std::map<std::string, std::string> errorValues = {}) {
  send_detail::send<R>(client, endpoint, method, body, needToken, contentType,
                       send_detail::recordCompletion<R>(
                           client, type,
                           [client, deliver = std::move(deliver)](R const& reply) {
                             EventHandler* const host = client->handler();
                             if (host && deliver) deliver(host, reply);
                           },
                           std::move(errorValues)));
}

// A request with no body at all: a GET whose URL then has no "?". Completion as sendForRecord.
template <typename R>
bool sendWithoutBody(CloudClient* client, UrlIndex endpoint, int method, EventType type,
                     CONTENT_TYPE_ID contentType, std::function<void(R const&)> onSuccess) {
  ResHandler* const handler =
      send_detail::newHandler<R>(send_detail::recordCompletion<R>(client, type, std::move(onSuccess)));
  if (!handler) return false;
  return client->SendRequest(endpoint, method, nullptr, 0, handler, contentType, nullptr, 0, false);
}

// The record completion for a request to a URL the call composes itself, its query included;
// nothing goes in the body. Completion and delivery as sendForRecord.
template <typename R>
bool sendForRecordTo(CloudClient* client, std::string const& url, int method, EventType type,
                     CONTENT_TYPE_ID contentType, bool needToken,
                     std::function<void(EventHandler*, R const&)> deliver) {
  ResHandler* const handler = send_detail::newHandler<R>(send_detail::recordCompletion<R>(
      client, type, [client, deliver = std::move(deliver)](R const& reply) {
        if (EventHandler* const host = client->handler()) deliver(host, reply);
      }));
  if (!handler) return false;
  return client->SendRequest(url.c_str(), method, nullptr, 0, handler, contentType, nullptr, 0, needToken);
}

// Whether every array of a host record, in nested records and array elements too, points at
// its elements: a count above 0 with a null pointer cannot be written, so a call refuses it.
template <typename T>
bool arraysAddressed(T const& value) {
  if constexpr (vl::json::is_array_wrapper<T>) {
    if (!value.data) return value.count == 0;
    using Element = std::remove_cv_t<std::remove_pointer_t<decltype(value.data)>>;
    if constexpr (vl::json::described_record<Element>) {
      for (std::uint64_t i = 0; i < value.count; ++i)
        if (!arraysAddressed(value.data[i])) return false;
    }
    return true;
  } else if constexpr (vl::json::described_record<T>) {
    bool all = true;
    vl::json::for_each_member<T>([&](auto member) { all = all && arraysAddressed(value.*member.pointer); });
    return all;
  } else {
    return true;
  }
}

// The identifiers a call was given, as a view; nothing when they cannot be sent (a negative
// count, or a null array with a count above 0). A count of 0 never reads the array.
template <typename Id, typename Count>
std::optional<std::span<Id const>> idsOf(Id const* ids, Count count) {
  static_assert(std::is_integral_v<Count>);
  if constexpr (std::is_signed_v<Count>) {
    if (count < 0) return std::nullopt;
  }
  if (count == 0) return std::span<Id const>();
  if (!ids) return std::nullopt;
  return std::span<Id const>(ids, static_cast<std::size_t>(count));
}

}  // namespace skyrest::call
