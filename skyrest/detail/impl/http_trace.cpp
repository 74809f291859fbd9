#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/http_trace.h>
#include <skyrest/detail/impl/masking.h>
#include <skyrest/http/exchange_trace.h>

#include <string_view>

namespace skyrest {
namespace {

// libcurl's info types.
enum : int { kText = 0, kHeaderIn = 1, kHeaderOut = 2, kDataIn = 3, kDataOut = 4 };

// A secret value may be cut between two records of one request; an exchange runs on one
// thread, so the state of the last request seen on this thread is enough. A new request starts
// afresh: its headers going out begin it, also on a handle at the address of an earlier one or
// on a followed redirect, so that the end of the previous request's body cannot hide the start
// of the next one's.
struct TraceState {
  void* handle = nullptr;
  int lastType = -1;
  StreamMasker streams[kDataOut + 1];
};
thread_local TraceState traceState;

}  // namespace

int httptrace(void* curl, int type, char* data, unsigned long size, void*) {
  GlobalConfig* const config = globalConfig();
  if (!config->hasLogPrint() || !data) return 0;
  bool const forward = (type >= kHeaderIn && type <= kDataOut) ||
                       (type == kText && (config->options.load(std::memory_order_relaxed) & GlobalConfig::kTraceText));
  if (!forward) return 0;
  try {
    bool const newRequest = type == kHeaderOut && traceState.lastType != kHeaderOut;
    if (traceState.handle != curl || newRequest) traceState = TraceState{curl, -1, {}};
    if (type != kText) traceState.lastType = type;
    // Informational lines and the transport's own records (a body's size) stand alone; each
    // direction of headers and data is one text, which a body cut for the trace may leave inside
    // a secret.
    StreamMasker alone;
    bool const standsAlone = type == kText || http::ExchangeTrace::passingOwnRecord();
    StreamMasker& stream = standsAlone ? alone : traceState.streams[type];
    std::string const text = stream.mask(std::string_view(data, size));
    config->logPrint(0, text.c_str());
  } catch (...) {
    // A record that cannot be built is dropped; the transfer goes on.
  }
  return 0;
}

}  // namespace skyrest
