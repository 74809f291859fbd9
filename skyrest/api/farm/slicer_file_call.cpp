// What the farm knows of one sliced file, asked for by its id in the URL's query.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/farm/farm_replies.h>
#include <skyrest/detail/impl/query_builder.h>

void CloudClient::requestSlicerInfo(unsigned int id) {
  using namespace skyrest::call;
  sendForRecord<ResponseBase<SlicerFileInfoResponse>>(this, UrlIndex::FarmFileInfo, kGet,
                                                      EventType::SlicerFileInfo, make_query("id", id),
                                                      CONTENT_TYPE_FORM, true,
                                                      deliverRecord<SlicerFileInfoResponse>);
}
