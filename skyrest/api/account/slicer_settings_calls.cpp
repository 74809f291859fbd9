// Where the user's slicer settings live in the cloud storage: presigned URLs for named files,
// and the stored location.
#include <skyrest/api/account/account_replies.h>
#include <skyrest/api/call_pattern.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/event_handler.h>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <string>
#include <vector>

using skyrest::call::count;
using skyrest::call::first;

namespace {
constexpr int kNotSent = -1;
}  // namespace

// With namesCount 0 the loop is skipped, names may be null, and the request goes out with an empty
// "names" array. On success the host gets the first element and the count, or null and 0 for an
// empty list.
void CloudClient::slicerConfigPreSign(char const** names, unsigned long namesCount) {
  using Reply = ResponseBase<std::vector<SlicerConfigResponse>>;
  // A missing name would shift every presigned URL against the names the host asked for.
  boost::json::array list;
  for (unsigned long i = 0; i < namesCount; ++i) {
    // One null entry refuses the whole call: names already gathered are dropped and nothing is
    // sent.
    if (!names || !names[i]) {
      sendErrorEvent(EventType::SlicerConfigPreSign, kNotSent);
      return;
    }
    list.emplace_back(names[i]);
  }
  // The names keep the order of the caller's array in the JSON body.
  boost::json::object body;
  body["names"] = std::move(list);
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::GetPreSignUrlArrWithName, EventType::SlicerConfigPreSign, boost::json::serialize(body),
      [this](Reply const& reply) { handler()->event(first(reply.data), count(reply.data)); }, true,
      CONTENT_TYPE_JSON, skyrest::call::kPost);
}

void CloudClient::getSlicerConfig() {
  using Reply = ResponseBase<SlicerConfigResponse>;
  // The request carries no parameters, so its POST body is an empty text.
  static std::string const body;
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::GetSlicerConfig, EventType::GetSlicerConfig, body,
      [this](Reply const& reply) { handler()->event(&reply.data); }, true, CONTENT_TYPE_JSON,
      skyrest::call::kPost);
}

void CloudClient::saveSlicerConfig(char const* url) {
  // Checked before the body is built, because a JSON string cannot be made from a null pointer.
  if (!url) {
    sendErrorEvent(EventType::SaveSlicerConfig, kNotSent);
    return;
  }
  boost::json::object body;
  body["url"] = url;
  // Serialising escapes quotes and backslashes in the URL, which joining the text by hand would
  // not.
  SendRequesetOnlySendEventCustom<ResponseBase<std::string>>(this, UrlIndex::SetSlicerConfig,
                                                             EventType::SaveSlicerConfig,
                                                             boost::json::serialize(body), true,
                                                             CONTENT_TYPE_JSON, nullptr);
}
