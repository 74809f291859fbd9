// Masking a reply body of 16 KiB for the transfer trace: whole, and as the 1 KiB records of one
// stream; a body whose every name is written with escapes, the dearest case of reading names as
// a JSON reader does; and one whose URLs write "/" as "\/", in secret values too. The baseline copies the same text, in the same run, so the figures read
// as ratios.
#include <skyrest/detail/impl/masking.h>

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

std::string listReply(std::string_view element) {
  std::string text = R"({"code":1,"msg":"ok","data":[)";
  while (text.size() < 16 * 1024) text.append(element).append(",");
  text += "{}]}";
  return text;
}

std::string const body = listReply(
    R"({"id":12345,"name":"Printer in the workshop","url":"https://h/p?X-Amz-Signature=abcdef&a=b",)"
    R"("token":"t0k3n","list":[1,2,3]})");

std::string const escapedNames = listReply(
    R"({"\u0069\u0064":12345,"\u006e\u0061\u006d\u0065":"Printer in the workshop",)"
    R"("\u0074\u006f\u006b\u0065\u006e":"t0k3n","\ud83d\ude00\u005f\u006e\u006f\u006e\u0063\u0065":"n"})");

std::string const escapedUrls = listReply(
    R"({"id":12345,"name":"Printer in the workshop","url":"https:\/\/h\/p\/q?X-Amz-Signature=ab\/cd\/ef&a=b",)"
    R"("token":"t0k3n","list":[1,2,3]})");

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

void BM_MaskEscapedNames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(skyrest::maskCredentials(escapedNames));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(escapedNames.size()));
}
BENCHMARK(BM_MaskEscapedNames);

void BM_MaskEscapedUrls(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(skyrest::maskCredentials(escapedUrls));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(escapedUrls.size()));
}
BENCHMARK(BM_MaskEscapedUrls);

void BM_Baseline_CopyText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::string(body));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_Baseline_CopyText);

}  // namespace

BENCHMARK_MAIN();
