#pragma once
#include <skyrest/http/http_base.h>

#include <atomic>

class httpBase::Private {
 public:
  // A client ready to run, or null when the request cannot be set up (a header field that
  // would break the request's framing).
  HttpClient* createClient(std::string const& url, long timeout, HeaderMap const& defaults,
                           HeaderMap const& headers, CONTENT_TYPE_ID contentType) const;
  static HttpClient::ReplyCallback genCallback(ReplyFunction const& reply);

  // Set once by any thread, read by requests composed on others.
  std::atomic<bool> disableCompression = false;
  HeaderMap defaults;
};
