#pragma once
// The transfer trace of one exchange. Every record goes to the process's trace callback as
// libcurl hands it over, except the bodies: of each direction's body only the first
// kTracedBodyBytes go on, and of a file transfer's body none. Once the exchange has ended, one
// record of that direction tells the body's whole size: "[body: N bytes]" for a body that was
// cut, "[file body: N bytes]" for a file's, always. A reply without end cannot flood the host's
// log, a file's bytes are no log's business, and masking megabytes for the log would cost more
// than moving them; the header lines are traced as ever.

#include <skyrest/http/http_client.h>

#include <cstddef>
#include <cstdint>

namespace skyrest::http {

class ExchangeTrace {
 public:
  // The bytes of a body (request or reply) that the trace shows.
  static constexpr std::uint64_t kTracedBodyBytes = std::uint64_t{64} << 10;

  // counted: libcurl's info type of the file body (CURLINFO_DATA_IN or CURLINFO_DATA_OUT), or 0
  // when the exchange carries no file. Turns the handle's trace on.
  ExchangeTrace(CURL* handle, HttpClient::DebugCallback trace, int counted);
  // Nothing on the handle points at this object afterwards.
  ~ExchangeTrace();
  ExchangeTrace(ExchangeTrace const&) = delete;
  ExchangeTrace& operator=(ExchangeTrace const&) = delete;

  // The records of the bodies' sizes; called once the exchange has ended.
  void finish();
  // One of libcurl's records, passed on whole, in part or not at all.
  int take(CURL* handle, int type, char* data, std::size_t size);

  // True while the calling thread's exchange hands the callback a record of its own (a body's
  // size) rather than one of libcurl's: it stands alone and continues no text of the exchange.
  static bool passingOwnRecord() { return ownRecord_; }

 private:
  // The bytes of one direction's body so far, and how many of them the trace shows.
  struct Body {
    std::uint64_t bytes = 0;
    std::uint64_t shown = 0;
  };

  Body* bodyOf(int type);
  void tellSize(int type);

  // An exchange runs on one thread, and so does its trace.
  static inline thread_local bool ownRecord_ = false;

  CURL* const handle_;
  HttpClient::DebugCallback const trace_;
  int const counted_;
  Body in_;
  Body out_;
};

}  // namespace skyrest::http
