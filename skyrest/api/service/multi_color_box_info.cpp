// The multi-colour boxes the service knows for an identifier.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/service/service_replies.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/event_handler.h>

#include <string>
#include <vector>

using skyrest::call::count;
using skyrest::call::first;

// Posts the id as a form and passes the reply's boxes to the host as first element, count and the
// requested id, which tells the host what the answer belongs to. The lambda keeps its own copy of
// id.
void CloudClient::getMultiColorBoxInfo(int id) {
  using Reply = ResponseBase<std::vector<MultiBoxInfoResponse>>;
  SendRequesetCommonHandler<Reply>(
      this, UrlIndex::GetMultiColorBoxInfo, EventType::MultiColorBoxInfo, make_query("id", id),
      [this, id](Reply const& reply) { handler()->event(first(reply.data), count(reply.data), id); },
      true, CONTENT_TYPE_FORM, skyrest::call::kPost);
}
