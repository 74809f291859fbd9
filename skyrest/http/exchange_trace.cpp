/*
 * Sits between libcurl and the process's trace callback for the length of one exchange. The
 * constructor hooks the object into the handle, onRecord leads libcurl's records to take, and take
 * counts body bytes while trimming what goes on. finish then reports the totals, and the
 * destructor puts the plain callback back, so the handle must outlive this object.
 */
#include <skyrest/http/exchange_trace.h>

#include <curl/curl.h>

#include <algorithm>
#include <string>

namespace skyrest::http {
namespace {

int onRecord(CURL* handle, curl_infotype type, char* data, std::size_t size, void* trace) {
  return static_cast<ExchangeTrace*>(trace)->take(handle, static_cast<int>(type), data, size);
}

}  // namespace

ExchangeTrace::ExchangeTrace(CURL* handle, HttpClient::DebugCallback trace, int counted)
    : handle_(handle),
      trace_(trace),
      counted_(counted),
      in_{0, counted == CURLINFO_DATA_IN ? 0 : kTracedBodyBytes},
      out_{0, counted == CURLINFO_DATA_OUT ? 0 : kTracedBodyBytes} {
  curl_easy_setopt(handle_, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, &onRecord);
  curl_easy_setopt(handle_, CURLOPT_DEBUGDATA, this);
}

ExchangeTrace::~ExchangeTrace() {
  curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, trace_);
  curl_easy_setopt(handle_, CURLOPT_DEBUGDATA, nullptr);
}

ExchangeTrace::Body* ExchangeTrace::bodyOf(int type) {
  if (type == CURLINFO_DATA_IN) return &in_;
  if (type == CURLINFO_DATA_OUT) return &out_;
  return nullptr;
}

int ExchangeTrace::take(CURL* handle, int type, char* data, std::size_t size) {
  Body* const body = bodyOf(type);
  if (body == nullptr) return trace_(handle, type, data, size, nullptr);
  std::uint64_t const before = body->bytes;
  body->bytes += size;
  if (before >= body->shown) return 0;
  // With 60000 bytes already seen and a chunk of 10000, 5536 go on, which fills the 65536 shown;
  // later chunks are only counted.
  std::uint64_t const passed = std::min<std::uint64_t>(size, body->shown - before);
  return trace_(handle, type, data, static_cast<std::size_t>(passed), nullptr);
}

void ExchangeTrace::tellSize(int type) {
  Body const& body = *bodyOf(type);
  bool const file = type == counted_;
  // A body of exactly the limit was shown whole and gets no size record.
  if (!file && body.bytes <= body.shown) return;
  std::string text;
  try {
    text = (file ? "[file body: " : "[body: ") + std::to_string(body.bytes) + " bytes]";
  } catch (...) {
    return;  // a record that cannot be built is dropped, as the trace drops any
  }
  ownRecord_ = true;
  trace_(handle_, type, text.data(), text.size(), nullptr);
  ownRecord_ = false;
}

void ExchangeTrace::finish() {
  tellSize(CURLINFO_DATA_OUT);
  tellSize(CURLINFO_DATA_IN);
}

}  // namespace skyrest::http
