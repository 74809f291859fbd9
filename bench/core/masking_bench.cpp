// Masking a reply body of 16 KiB for the transfer trace: whole, and as the 1 KiB records of one
// stream. The baseline copies the same text, in the same run, so the figures read as ratios.
#include <skyrest/detail/impl/masking.h>

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

std::string const body = [] {
  std::string text = R"({"code":1,"msg":"ok","data":[)";
  while (text.size() < 16 * 1024)
    text += R"({"id":12345,"name":"Printer in the workshop","url":"https://h/p?X-Amz-Signature=abcdef&a=b",)"
            R"("token":"t0k3n","list":[1,2,3]},)";
  text += "{}]}";
  return text;
}();

void BM_MaskWhole(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(skyrest::maskCredentials(body));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_MaskWhole);

void BM_MaskInRecords(benchmark::State& state) {
  std::string_view const text(body);
  for (auto _ : state) {
    skyrest::StreamMasker stream;
    for (std::size_t at = 0; at < text.size(); at += 1024) benchmark::DoNotOptimize(stream.mask(text.substr(at, 1024)));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_MaskInRecords);

void BM_Baseline_CopyText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::string(body));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_Baseline_CopyText);

}  // namespace

BENCHMARK_MAIN();
