#include <skyrest/http/exchange_trace.h>

#include <curl/curl.h>

#include <string>

namespace skyrest::http {
namespace {

int onRecord(CURL* handle, curl_infotype type, char* data, std::size_t size, void* trace) {
  return static_cast<ExchangeTrace*>(trace)->take(handle, static_cast<int>(type), data, size);
}

}  // namespace

ExchangeTrace::ExchangeTrace(CURL* handle, HttpClient::DebugCallback trace, int counted)
    : handle_(handle), trace_(trace), counted_(counted) {
  curl_easy_setopt(handle_, CURLOPT_VERBOSE, 1L);
  if (counted_ == 0) {
    curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, trace_);
    return;
  }
  curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, &onRecord);
  curl_easy_setopt(handle_, CURLOPT_DEBUGDATA, this);
}

ExchangeTrace::~ExchangeTrace() {
  if (counted_ == 0) return;
  curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, trace_);
  curl_easy_setopt(handle_, CURLOPT_DEBUGDATA, nullptr);
}

int ExchangeTrace::take(CURL* handle, int type, char* data, std::size_t size) {
  if (type == counted_) {
    bytes_ += size;
    return 0;
  }
  return trace_(handle, type, data, size, nullptr);
}

void ExchangeTrace::finish() {
  if (counted_ == 0) return;
  try {
    std::string text = "[file body: " + std::to_string(bytes_) + " bytes]";
    trace_(handle_, counted_, text.data(), text.size(), nullptr);
  } catch (...) {
    // A record that cannot be built is dropped, as the trace drops any.
  }
}

}  // namespace skyrest::http
