#pragma once
#include <skyrest/http/http_base.h>

class httpBase::Private {
 public:
  // A client ready to run, or null when the request cannot be set up (a header field that
  // would break the request's framing).
  HttpClient* createClient(std::string const& url, long timeout, HeaderMap const& headers,
                           CONTENT_TYPE_ID contentType) const;
  static HttpClient::ReplyCallback genCallback(ReplyFunction const& reply);

  bool disableCompression = false;
  HeaderMap defaults;
};
