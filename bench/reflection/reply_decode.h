#pragma once
// What the decode benchmarks measure of ours: a whole reply read into its records and released,
// as a reply handler does (within the reply's read budget, its records in an arena of its own
// that goes as one). A text that does not decode skips the benchmark instead of timing the
// failure path.

#include <reflection/reflection.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/http/reply_limits.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace decodebench {

template <typename T>
void decodeAndRelease(benchmark::State& state, std::string const& text) {
  {
    ResponseBase<T> check{};
    vl::json::load_from_json(check, text.data(), text.size());
    bool const read = check.code == 1;
    vl::json::free_memory(check.data);
    if (!read) {
      state.SkipWithError("the reply text does not decode");
      return;
    }
  }
  for (auto _ : state) {
    vl::json::record_arena arena(text.size());
    ResponseBase<T> reply{};
    {
      vl::json::read_budget budget(skyrest::http::kReplyReadBudget, text.size());
      vl::json::record_arena::reading const reading(arena);
      vl::json::load_from_json(reply, text.data(), text.size());
    }
    benchmark::DoNotOptimize(reply.code);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace decodebench
