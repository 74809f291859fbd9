// One decision of the duplicate filter among 1, 100 and 10,000 known devices; every message is
// let through, so each call also stores its entry and considers the sweep.
#include <skypush/protocol/duplicate_filter.h>
#include <skypush/protocol/router.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using Velmorin::SkyPush::DuplicateFilter;

namespace {

void filterAmongDevices(benchmark::State& state) {
  auto const count = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> devices;
  for (std::size_t i = 0; i < count; ++i) devices.push_back("DEVICE" + std::to_string(1'000'000 + i * 7919));
  DuplicateFilter filter;
  std::int64_t time = 1;
  for (auto const& device : devices) filter.filter(device, time, static_cast<std::uint32_t>(time));
  std::size_t i = 0;
  for (auto _ : state) {
    ++time;
    benchmark::DoNotOptimize(filter.filter(devices[i], time, static_cast<std::uint32_t>(time)));
    if (++i == count) i = 0;
  }
}

void crc32OfPayload(benchmark::State& state) {
  std::string const payload(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state)
    benchmark::DoNotOptimize(Velmorin::SkyPush::HandlerRouter::crc32(payload.data(), payload.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}

BENCHMARK(filterAmongDevices)->Arg(1)->Arg(100)->Arg(10'000);
BENCHMARK(crc32OfPayload)->Arg(200)->Arg(1500);

}  // namespace
