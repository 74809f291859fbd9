// PushMessage with a route that does nothing, against boost::json::parse of the same bytes.
#include "payloads.h"

#include <skypush/protocol/router.h>
#include <skypush/skypush.h>

#include <benchmark/benchmark.h>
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

void bareParse(benchmark::State& state, std::string payload) {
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
BENCHMARK_CAPTURE(pushMessage, event_only, eventOnly());
BENCHMARK_CAPTURE(bareParse, medium_report, mediumReport());
BENCHMARK_CAPTURE(pushMessage, medium_report, mediumReport());

}  // namespace
BENCHMARK_MAIN();
