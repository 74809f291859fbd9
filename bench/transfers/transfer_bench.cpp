// Loopback throughput of a 256 MiB download and upload with their MD5, through HttpClient,
// side by side with the curl command line moving the same bytes against the same server (curl
// computes no MD5, so the baseline is the stricter one).
#include <skyrest/http/http_client.h>

#include "support/stand_in_cloud.h"

#include <common/hex.h>
#include <common/md5.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kSize = 256u << 20;

standin::StandInCloud& cloud() {
  static standin::StandInCloud* const instance = [] {
    auto* c = new standin::StandInCloud;
    c->route("*", "/blob", standin::Reply{.repeatCount = kSize, .repeatByte = 'b'});
    c->bucket("/bucket/");
    return c;
  }();
  return *instance;
}

std::filesystem::path workDir() {
  static std::filesystem::path const dir = [] {
    auto d = std::filesystem::temp_directory_path() / "bench-transfers";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string const& sourceFile() {
  static std::string const path = [] {
    std::string p = (workDir() / "source.bin").string();
    std::ofstream out(p, std::ios::binary);
    std::string const chunk(1 << 20, 's');
    for (std::size_t i = 0; i < kSize / chunk.size(); ++i) out.write(chunk.data(), chunk.size());
    return p;
  }();
  return path;
}

int ignoreProgress(HttpClient::progress const&) { return 0; }

// The MD5 of the served body, which every download of ours checks.
std::string const& blobMd5() {
  static std::string const text = [] {
    cMd5 md;
    std::string const chunk(1 << 20, 'b');
    for (std::size_t i = 0; i < kSize / chunk.size(); ++i) md.write(chunk.data(), chunk.size());
    char digest[16];
    md.sum(digest);
    std::string hex(32, '\0');
    bin2hex(hex.data(), digest, sizeof digest, "0123456789abcdef");
    return hex;
  }();
  return text;
}

void BM_DownloadHttpClient(benchmark::State& state) {
  std::string const url = cloud().url("/blob");
  std::string const target = (workDir() / "down.bin").string();
  for (auto _ : state) {
    HttpClient http;
    int const result = http.DownloadFile(url, target, blobMd5(), 30, &ignoreProgress, false, state.range(0));
    if (result != 0) state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// The same without the disk: what the network, the MD5 and the hand-over cost alone.
void BM_DownloadHttpClientToDevNull(benchmark::State& state) {
  std::string const url = cloud().url("/blob");
  for (auto _ : state) {
    HttpClient http;
    if (http.DownloadFile(url, "/dev/null", blobMd5(), 30, &ignoreProgress, false, 1 << 20) != 0)
      state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_DownloadCurlCommand(benchmark::State& state) {
  std::string const command = "curl -sf -o " + (workDir() / "curl-down.bin").string() + " " + cloud().url("/blob");
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// Our download asks with a HEAD before the GET; so does this baseline.
void BM_DownloadCurlCommandHeadAndGet(benchmark::State& state) {
  std::string const url = cloud().url("/blob");
  std::string const command = "curl -sfI -o /dev/null " + url + " && curl -sf -o " +
                              (workDir() / "curl-down.bin").string() + " " + url;
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_UploadHttpClient(benchmark::State& state) {
  std::string const url = cloud().url("/bucket/up.bin");
  std::string const& source = sourceFile();
  for (auto _ : state) {
    HttpClient http;
    std::string md5;
    if (http.UploadFile(url, source, md5, 0, &ignoreProgress) != 200) state.SkipWithError("upload failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_UploadCurlCommand(benchmark::State& state) {
  std::string const command = "curl -sf -o /dev/null -T " + sourceFile() + " " + cloud().url("/bucket/curl.bin");
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

}  // namespace

BENCHMARK(BM_DownloadCurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DownloadCurlCommandHeadAndGet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DownloadHttpClient)->Arg(16 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DownloadHttpClientToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UploadCurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UploadHttpClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_MAIN();
