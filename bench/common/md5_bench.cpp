// md5Sum over 1 MiB. Compare with `openssl speed -bytes 1048576 md5` or
// `openssl dgst -md5` on a 1 MiB file, measured on the same machine in the same run.
#include <common/md5.h>

#include <benchmark/benchmark.h>

#include <vector>

static void BM_md5Sum_1MiB(benchmark::State& state) {
  std::vector<char> data(1 << 20);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131);
  char digest[16];
  for (auto _ : state) {
    md5Sum(data.data(), data.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_md5Sum_1MiB);

BENCHMARK_MAIN();
