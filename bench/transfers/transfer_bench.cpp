// Loopback throughput of a download and an upload through HttpClient, side by side with the curl
// command line doing the same work against the same server in the same run:
//   download with MD5      against  curl URL | tee FILE | md5sum
//   download without MD5   against  curl -o FILE URL
//   upload (always MD5)    against  curl -T FILE URL with md5sum FILE running beside it
// The server (bench/shared) serves from memory and drops what it is sent, so it is not the
// limit. The body is 1 GiB; BENCH_TRANSFER_MIB sets another size in MiB. Every run works in a
// scratch folder of its own.
#include <skyrest/cloud_api.h>
#include <skyrest/cloud_client.h>
#include <skyrest/event_handler.h>
#include <skyrest/http/http_client.h>

#include "shared/loopback_server.h"
#include "shared/scratch_dir.h"

#include <common/hex.h>
#include <common/md5.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::uint64_t bodySize() {
  static std::uint64_t const size = [] {
    char const* mib = std::getenv("BENCH_TRANSFER_MIB");
    std::uint64_t const n = mib != nullptr ? std::strtoull(mib, nullptr, 10) : 0;
    return (n != 0 ? n : 1024) << 20;
  }();
  return size;
}

// Bytes that do not repeat at any block size the transfer code uses.
std::string const& pattern() {
  static std::string const bytes = [] {
    std::string text(4099, '\0');
    std::uint32_t state = 12345;
    for (char& c : text) {
      state = state * 1103515245u + 12345u;
      c = static_cast<char>(state >> 24);
    }
    return text;
  }();
  return bytes;
}

// The body in pieces of about 1 MiB, in order.
template <typename Use>
void forEachBodyPiece(Use use) {
  std::string chunk;
  while (chunk.size() < (1u << 20)) chunk += pattern();
  for (std::uint64_t left = bodySize(); left > 0;) {
    std::size_t const n = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
    use(chunk.data(), n);
    left -= n;
  }
}

// The lower-case hex MD5 of the body the server sends and of the file the uploads send.
std::string const& bodyMd5() {
  static std::string const text = [] {
    cMd5 md;
    forEachBodyPiece([&](char const* data, std::size_t n) { md.write(data, n); });
    char digest[16];
    md.sum(digest);
    std::string hex(32, '\0');
    bin2hex(hex.data(), digest, sizeof digest, "0123456789abcdef");
    return hex;
  }();
  return text;
}

benchsupport::ScratchDir& scratch() {
  static benchsupport::ScratchDir dir("bench-transfers");
  return dir;
}

std::string scratchFile(char const* name) { return (scratch().path() / name).string(); }

benchsupport::LoopbackServer& server() {
  static benchsupport::LoopbackServer instance(bodySize(), pattern(), bodyMd5());
  return instance;
}

std::string const& sourceFile() {
  static std::string const path = [] {
    std::string p = scratchFile("source.bin");
    std::ofstream out(p, std::ios::binary);
    forEachBodyPiece([&](char const* data, std::size_t n) { out.write(data, static_cast<std::streamsize>(n)); });
    return p;
  }();
  return path;
}

void countBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bodySize()));
}

void runCommand(benchmark::State& state, std::string const& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  countBytes(state);
}

int ignoreProgress(HttpClient::progress const&) { return 0; }

void download(benchmark::State& state, std::string const& target, std::string const& md5) {
  std::string const url = server().url("/blob");
  for (auto _ : state) {
    HttpClient http;
    if (http.DownloadFile(url, target, md5, 30, &ignoreProgress, false, state.range(0)) != 0)
      state.SkipWithError("download failed");
  }
  countBytes(state);
}

// --- Downloads ---

void BM_CurlTeeMd5sum(benchmark::State& state) {
  runCommand(state, "test \"$(curl -sf " + server().url("/blob") + " | tee " + scratchFile("curl-down.bin") +
                        " | md5sum)\" = '" + bodyMd5() + "  -'");
}

void BM_DownloadWithMd5(benchmark::State& state) { download(state, scratchFile("down.bin"), bodyMd5()); }

void BM_CurlToFile(benchmark::State& state) {
  runCommand(state, "curl -sf -o " + scratchFile("curl-down.bin") + " " + server().url("/blob"));
}

void BM_DownloadWithoutMd5(benchmark::State& state) { download(state, scratchFile("down.bin"), ""); }

// The ceiling the server and the loopback leave: curl with neither disk nor digest.
void BM_CurlToDevNull(benchmark::State& state) {
  runCommand(state, "curl -sf -o /dev/null " + server().url("/blob"));
}

// Without the disk: what the network, the MD5 and the hand-over cost alone.
void BM_DownloadWithMd5ToDevNull(benchmark::State& state) { download(state, "/dev/null", bodyMd5()); }

// The transfer trace on, as a host that logs it has it.
std::atomic<std::uint64_t> logRecords{0};
void countLog(int, char const*) { ++logRecords; }

void BM_DownloadWithMd5Traced(benchmark::State& state) {
  cloud_setupApi(&countLog, 1);
  // A client takes the trace setting over into the transport, for the whole process.
  EmptyEventHandler handler;
  cloud_newCloudClient(&handler, nullptr)->release();
  logRecords = 0;
  download(state, scratchFile("down.bin"), bodyMd5());
  HttpClient::SetVerbose(nullptr);
  cloud_setupApi(nullptr, 0);
  state.counters["log_records_per_run"] =
      benchmark::Counter(static_cast<double>(logRecords.load()), benchmark::Counter::kAvgIterations);
}

// --- Uploads ---

// The same command line next to an md5sum of the file, the work our upload does.
void BM_CurlUploadBesideMd5sum(benchmark::State& state) {
  runCommand(state, "md5sum " + sourceFile() + " > /dev/null & m=$!; curl -sf -o /dev/null -H Expect: -T " +
                        sourceFile() + " " + server().url("/up/curl.bin") + " || exit 1; wait $m");
}

void BM_Upload(benchmark::State& state) {
  std::string const url = server().url("/up/ours.bin");
  std::string const& source = sourceFile();
  for (auto _ : state) {
    HttpClient http;
    std::string md5;
    if (http.UploadFile(url, source, md5, 0, &ignoreProgress) != 200) state.SkipWithError("upload failed");
  }
  countBytes(state);
}

// Without "Expect", as our upload sends it: curl would otherwise wait for a 100 reply.
void BM_CurlUpload(benchmark::State& state) {
  runCommand(state, "curl -sf -o /dev/null -H Expect: -T " + sourceFile() + " " + server().url("/up/curl.bin"));
}

}  // namespace

#define TRANSFER(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)

TRANSFER(BM_CurlTeeMd5sum);
TRANSFER(BM_DownloadWithMd5)->Arg(16 << 10)->Arg(1 << 20)->Arg(10 << 20);
TRANSFER(BM_CurlToFile);
TRANSFER(BM_DownloadWithoutMd5)->Arg(16 << 10)->Arg(1 << 20)->Arg(10 << 20);
TRANSFER(BM_CurlToDevNull);
TRANSFER(BM_DownloadWithMd5ToDevNull)->Arg(1 << 20);
TRANSFER(BM_DownloadWithMd5Traced)->Arg(1 << 20);
TRANSFER(BM_CurlUploadBesideMd5sum);
TRANSFER(BM_Upload);
TRANSFER(BM_CurlUpload);
BENCHMARK_MAIN();
