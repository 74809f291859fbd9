// Every client call, whatever the server answers, gets exactly one completion: one call of the
// host's EventHandler, a record overload or an event of the call's own type, on a pool worker
// or (no token, arguments that cannot be sent) on the calling thread before the call returns.
// A record only ever follows a 200. The client is made through cloud_newCloudClient as a host
// makes it, its prefix pointed at the loopback peer, which is also the process-wide proxy, so
// nothing leaves 127.0.0.1.
//
// An input ends once the threads it made have ended; one that does not end within its limit
// aborts with the operation's name.
//
// Input: byte 0 the operation (operations.h), byte 1 the host (bit 0 a token is held, bit 1 the
// host releases the client inside its handler call, bit 2 the client makes its own pool, bit 3
// every log line and the transfer trace are formatted, bit 4 no transfer compression), byte 2
// the framing, byte 3 the status, byte 4 the content type (made_up_reply.h), byte 5 the number
// of argument bytes that follow (call_arguments.h); the rest is the reply: header lines and
// body.

#include "completion_log.h"
#include "fuzz/support/input_watchdog.h"
#include "fuzz/support/loopback_server.h"
#include "fuzz/support/thread_count.h"
#include "made_up_reply.h"
#include "operations.h"

#include <skyrest/cloud_api.h>
#include <tracekit/capture.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace std::chrono_literals;

// Far beyond the request's own time limit: a call that has not been answered by then never is.
constexpr auto kCompletionWait = 10s;
constexpr long kRequestTimeoutMs = 3000;
// A whole input (the call, its completion, the releases) never takes this long.
constexpr auto kInputLimit = 30s;

constexpr unsigned kHoldsToken = 1, kReleasesInside = 2, kOwnPool = 4, kLogsEverything = 8, kNoCompression = 16;
// The options of cloud_setupApi.
constexpr unsigned kTrace = 1, kTraceText = 2, kNoCompressionOption = 8;

void readLogLine(int, char const* text) {
  if (text) (void)std::strlen(text);
}

[[noreturn]] void fail(char const* operation, char const* what, std::size_t completions) {
  std::fprintf(stderr, "calls: %s got %zu handler calls: %s\n", operation, completions, what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cloud_setPrefix(fuzzpeer::LoopbackServer::instance().url("/api").c_str());
  cloud_setVersionHeader("");
  cloud_setCurrentCountry("CN");
  cloud_setTimeout(kRequestTimeoutMs);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  constexpr std::size_t kHead = 6;
  if (size < kHead) return 0;
  auto const all = callfuzz::operations();
  callfuzz::Operation const& operation = all[data[0] % all.size()];
  static auto* const watchdog = new fuzzpeer::InputWatchdog(kInputLimit);
  fuzzpeer::InputWatchdog::Watch const watch(*watchdog, operation.name);
  int const threadsBefore = fuzzpeer::threadCount();
  unsigned const host = data[1];
  std::size_t const argumentBytes = std::min<std::size_t>(data[5], size - kHead);
  callfuzz::CallArguments arguments(data + kHead, argumentBytes);
  std::size_t const replyAt = kHead + argumentBytes;
  callfuzz::MadeUpReply const reply = callfuzz::makeUpReply(
      data[2], data[3], data[4], std::string_view(reinterpret_cast<char const*>(data) + replyAt, size - replyAt));

  bool const logging = host & kLogsEverything;
  velmorin::logger::testing::set_level(logging ? velmorin::logger::trace : velmorin::logger::off);
  if (logging) velmorin::logger::testing::start_capture();
  cloud_setupApi(readLogLine, (logging ? kTrace | kTraceText : 0u) | (host & kNoCompression ? kNoCompressionOption : 0u));

  {
    fuzzpeer::Answering const answering([&reply](std::string_view) { return reply.bytes; });
    ITaskPool* const pool = host & kOwnPool ? nullptr : cloud_newPool(1);
    callfuzz::CompletionLog log;
    ICloudClient* const client = cloud_newCloudClient(&log, pool);
    if (!client) std::abort();
    if (host & kHoldsToken) client->config()->updateToken("fuzz-token", 0);
    log.own(client, (host & kReleasesInside) != 0);

    int const owed = operation.call(*client, arguments);
    if (owed > 0 && !log.waitForOne(kCompletionWait)) fail(operation.name, "no completion", 0);
    // Once the client is released no reply of it can arrive any more, and once a pool of the
    // host is released none of its jobs runs: the count is final.
    if (ICloudClient* const mine = log.take()) mine->release();
    if (pool) pool->release();

    auto const completions = log.completions();
    if (completions.size() != static_cast<std::size_t>(owed))
      fail(operation.name, owed ? "a second completion" : "a completion of a call that sends nothing",
           completions.size());
    for (auto const& completion : completions) {
      if (completion.isEvent && completion.type != operation.type)
        fail(operation.name, "an event of another operation's type", completions.size());
      if (!completion.isEvent && reply.finalStatus && *reply.finalStatus != 200)
        fail(operation.name, "a record after a reply other than 200", completions.size());
    }
  }

  // The pool's workers, and the thread that frees a pool released inside its own handler, end
  // after the release has returned; the input ends once they have.
  fuzzpeer::waitForThreadsAtMost(threadsBefore);
  cloud_shutdownApi();
  if (logging) velmorin::logger::testing::stop_capture();
  return 0;
}
