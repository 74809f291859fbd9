// md5Sum over 1 MiB (compare with `openssl speed -bytes 1048576 md5` on the same machine), and
// over 100 bytes, the size of a request signature, with 1, 4 and 16 threads. The baseline of
// the short digest is the digest alone: one context per thread, set up once with a method
// fetched once, reset and reused for every digest. Read the figures as ratios within one run.
#include <common/md5.h>

#include <openssl/evp.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<char> bytes(std::size_t size) {
  std::vector<char> data(size);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131);
  return data;
}

void BM_md5Sum_1MiB(benchmark::State& state) {
  std::vector<char> const data = bytes(1 << 20);
  char digest[16];
  for (auto _ : state) {
    md5Sum(data.data(), data.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_md5Sum_1MiB);

void BM_md5Sum_100B(benchmark::State& state) {
  std::vector<char> const data = bytes(100);
  char digest[16];
  for (auto _ : state) {
    md5Sum(data.data(), data.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_md5Sum_100B)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

void BM_Baseline_Digest_100B(benchmark::State& state) {
  static EVP_MD* const method = EVP_MD_fetch(nullptr, "MD5", nullptr);
  std::vector<char> const data = bytes(100);
  EVP_MD_CTX* const context = EVP_MD_CTX_new();
  unsigned char digest[16];
  for (auto _ : state) {
    EVP_DigestInit_ex2(context, method, nullptr);
    EVP_DigestUpdate(context, data.data(), data.size());
    EVP_DigestFinal_ex(context, digest, nullptr);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(context);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_Digest_100B)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
