#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/http_trace.h>
#include <skyrest/detail/impl/masking.h>

#include <string_view>

namespace skyrest {
namespace {

// libcurl's info types.
enum : int { kText = 0, kHeaderIn = 1, kHeaderOut = 2, kDataIn = 3, kDataOut = 4 };

// A secret value may be cut between two records of one exchange; an exchange runs on one
// thread, so the state of the last exchange seen on this thread is enough.
struct TraceState {
  void* handle = nullptr;
  MaskCarry carry[kDataOut + 1] = {};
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
    if (traceState.handle != curl) traceState = TraceState{curl, {}};
    MaskCarry none = MaskCarry::None;
    MaskCarry& carry = type == kText ? none : traceState.carry[type];
    std::string const text = maskCredentials(std::string_view(data, size), carry);
    config->logPrint(0, text.c_str());
  } catch (...) {
    // A record that cannot be built is dropped; the transfer goes on.
  }
  return 0;
}

}  // namespace skyrest
