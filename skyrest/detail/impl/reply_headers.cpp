// Hands a finished exchange to the request's handler, with the reply's header fields as a
// Header list and the content type of the body.
#include <skyrest/detail/impl/client_private.h>
#include <skyrest/detail/impl/header.h>
#include <skyrest/detail/impl/log.h>

#include <strings.h>

void BaseClient::Privete::responseHandlerNeedResponseHeader(ResHandler* handler, int status, void* data,
                                                           int length, HeaderMap const& headers) {
  Header header;
  CONTENT_TYPE_ID contentType = CONTENT_TYPE_NONE;
  try {
    for (auto const& [name, value] : headers) header.set(name.c_str(), value.c_str());
    // The first Content-Type field counts; names compare without regard to case.
    auto const type = headers.lower_bound("Content-Type");
    if (type != headers.end() && strcasecmp(type->first.c_str(), "Content-Type") == 0)
      contentType = ContentTypeId(type->second.c_str());
  } catch (...) {
    SKYREST_LOG_ERROR("reply headers could not be copied; the reply goes on without them");
  }
  try {
    handler->handler(status, data, length > 0 ? static_cast<unsigned int>(length) : 0u, contentType, &header);
  } catch (...) {
    SKYREST_LOG_ERROR("a reply handler failed");
  }
}
