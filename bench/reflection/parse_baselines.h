#pragma once
// The two baselines of the decode benchmarks, for the same reply text in the same run:
// - bareParse: boost::json::parse with the default allocator, what the decode goals are stated
//   against;
// - parseInArena: the same parse into an arena that starts in a block kept from one iteration to
//   the next, as the reader's own parse does; against it the figure is what the read of the
//   record and its release add to the parse.

#include <benchmark/benchmark.h>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace decodebench {

inline void bareParse(benchmark::State& state, std::string const& text) {
  for (auto _ : state) {
    auto value = boost::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

inline void parseInArena(benchmark::State& state, std::string const& text) {
  // Sized as the reader sizes its block: twice the text, at least 4 KiB, at most 256 KiB.
  std::vector<unsigned char> block(std::clamp<std::size_t>(text.size() * 2, 4096, std::size_t{256} << 10));
  for (auto _ : state) {
    boost::json::monotonic_resource arena(block.data(), block.size());
    auto value = boost::json::parse(text, &arena);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace decodebench
