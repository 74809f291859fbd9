#pragma once
// The transfer trace of one exchange. Every record goes to the process's trace callback as
// libcurl hands it over, except the body of a file transfer: its bytes are only counted, and
// the callback gets one record of that direction saying how many passed once the exchange has
// ended. A file's bytes are no log's business, and masking a gigabyte of them for the log
// would cost more than moving them; the header lines are traced as ever.

#include <skyrest/http/http_client.h>

#include <cstdint>

namespace skyrest::http {

class ExchangeTrace {
 public:
  // counted: libcurl's info type of the file body (CURLINFO_DATA_IN or CURLINFO_DATA_OUT), or 0
  // when the exchange carries no file. Turns the handle's trace on.
  ExchangeTrace(CURL* handle, HttpClient::DebugCallback trace, int counted);
  // Nothing on the handle points at this object afterwards.
  ~ExchangeTrace();
  ExchangeTrace(ExchangeTrace const&) = delete;
  ExchangeTrace& operator=(ExchangeTrace const&) = delete;

  // The record of the file body's size; called once the exchange has ended.
  void finish();
  // One of libcurl's records, counted or passed on.
  int take(CURL* handle, int type, char* data, std::size_t size);

 private:
  CURL* const handle_;
  HttpClient::DebugCallback const trace_;
  int const counted_;
  std::uint64_t bytes_ = 0;
};

}  // namespace skyrest::http
