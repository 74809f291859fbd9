// PushMessage with a route that does nothing, against boost::json::parse of the same bytes
// with the same allocator as PushMessage (a monotonic resource over a 4 KiB buffer on the
// stack), and with the default allocator for reference. Read the figures as ratios in one run.
#include "payloads.h"

#include <skypush/protocol/router.h>
#include <skypush/skypush.h>

#include <benchmark/benchmark.h>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

using namespace skypush_bench;
using Velmorin::SkyPush::HandlerRouter;

namespace {

HandlerRouter& router() {
  static HandlerRouter* instance = [] {
    static int handler;
    auto* r = new HandlerRouter(Velmorin::SkyPush::LCD, reinterpret_cast<Velmorin::SkyPush::SkyPushHandler*>(&handler));
    auto noop = [](auto const&, auto const&, auto*) { return true; };
    r->register_handler("video/startCapture/pushFailed", noop);
    r->register_handler("print/start/printing", noop);
    return r;
  }();
  return *instance;
}

// The baseline: the parse PushMessage makes, with the same allocator, and nothing else.
void bareParse(benchmark::State& state, std::string payload) {
  std::uint64_t n = 1;
  for (auto _ : state) {
    stamp(payload, ++n);
    unsigned char buffer[4096];
    boost::json::monotonic_resource resource(buffer, sizeof buffer);
    benchmark::DoNotOptimize(boost::json::parse(payload, &resource));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
  state.counters["bytes"] = static_cast<double>(payload.size());
}

// The same parse with the default allocator, as an earlier baseline measured it.
void defaultAllocatorParse(benchmark::State& state, std::string payload) {
  std::uint64_t n = 1;
  for (auto _ : state) {
    stamp(payload, ++n);
    benchmark::DoNotOptimize(boost::json::parse(payload));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
  state.counters["bytes"] = static_cast<double>(payload.size());
}

void pushMessage(benchmark::State& state, std::string payload) {
  // Far ahead of the other runs, so every message is newer than the last for this device.
  static std::uint64_t n = 1;
  n += 1'000'000'000;
  for (auto _ : state) {
    stamp(payload, ++n);
    bool const routed = Velmorin::SkyPush::PushMessage(&router(), topic.c_str(), payload.data(),
                                                       static_cast<std::uint32_t>(payload.size()));
    if (!routed) state.SkipWithError("message not routed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
  state.counters["bytes"] = static_cast<double>(payload.size());
}

BENCHMARK_CAPTURE(bareParse, event_only, eventOnly());
BENCHMARK_CAPTURE(defaultAllocatorParse, event_only, eventOnly());
BENCHMARK_CAPTURE(pushMessage, event_only, eventOnly());
BENCHMARK_CAPTURE(bareParse, medium_report, mediumReport());
BENCHMARK_CAPTURE(defaultAllocatorParse, medium_report, mediumReport());
BENCHMARK_CAPTURE(pushMessage, medium_report, mediumReport());

}  // namespace
BENCHMARK_MAIN();
