// CPU cost of one HTTPS request on a new loopback connection: through HttpClient with the
// built-in CA list, against bare libcurl with a one-certificate CA file; and the request rate of
// request jobs on one pool of 8 workers.
#include <skyrest/http/http_base.h>
#include <skyrest/http/http_client.h>
#include <skyrest/http/trust_store.h>

#include "support/stand_in_cloud.h"
#include "support/test_task_pool.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/ssl.h>

#include <condition_variable>
#include <istream>
#include <memory>
#include <mutex>

namespace {

standin::StandInCloud& cloud() {
  static standin::StandInCloud* const instance = [] {
    auto* c = new standin::StandInCloud;
    c->route("GET", "/ping", standin::Reply{.contentType = "application/json; charset=UTF-8", .body = R"({"code":1})"});
    // The stand-in's certificate must verify on the HttpClient path, which uses libcurl's
    // default CA locations plus the built-in list.
    standin::trustTestCa(c->caFile());
    return c;
  }();
  return *instance;
}

std::string pingUrl() { return cloud().url("/ping", standin::Listener::Https, "localhost"); }

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// Bare libcurl on a new handle per request, with three CA set-ups: the test CA alone as the CA
// file (the baseline); libcurl's defaults, which on Debian name both the system CA file and
// directory, so its CA cache is off and every new connection loads the whole file; and the
// system directory alone, as HttpClient uses it.
enum class Authorities { OneCaFile, SystemDefaults, SystemDirectoryOnly };

void BM_BareLibcurl(benchmark::State& state, Authorities authorities) {
  std::string const url = pingUrl();
  std::string const ca = cloud().caFile();
  for (auto _ : state) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (authorities == Authorities::OneCaFile) {
      curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
      curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    } else if (authorities == Authorities::SystemDirectoryOnly) {
      curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("bare request failed");
    curl_easy_cleanup(curl);
  }
}
BENCHMARK_CAPTURE(BM_BareLibcurl, OneCaFile, Authorities::OneCaFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareLibcurl, SystemDefaults, Authorities::SystemDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareLibcurl, SystemDirectoryOnly, Authorities::SystemDirectoryOnly)->Unit(benchmark::kMicrosecond);

void BM_HttpClientBuiltInList(benchmark::State& state) {
  std::string const url = pingUrl();
  for (auto _ : state) {
    HttpClient client;
    client.SetUrl(url, 10000);
    int const status = client.Request({}, HttpClient::GET, true, nullptr, 0, nullptr, false);
    if (status != 200) state.SkipWithError("HttpClient request failed");
  }
}
BENCHMARK(BM_HttpClientBuiltInList)->Unit(benchmark::kMicrosecond);

// The share of the TLS hook in the above: adding the parsed built-in list to a fresh store.
void BM_TrustHookOnFreshContext(benchmark::State& state) {
  SSL_CTX_free(SSL_CTX_new(TLS_client_method()));
  SetSSLCtx(nullptr, nullptr, nullptr);  // the one-time parse is not part of the figure
  for (auto _ : state) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (SetSSLCtx(nullptr, ctx, nullptr) != 0) state.SkipWithError("hook failed");
    SSL_CTX_free(ctx);
  }
}
BENCHMARK(BM_TrustHookOnFreshContext)->Unit(benchmark::kMicrosecond);

void BM_FreshContextAlone(benchmark::State& state) {
  for (auto _ : state) SSL_CTX_free(SSL_CTX_new(TLS_client_method()));
}
BENCHMARK(BM_FreshContextAlone)->Unit(benchmark::kMicrosecond);

// The rate is bounded by the stand-in (one Python process) as much as by the transport; the
// plain-HTTP figure shows how far TLS set-up is the bound.
void BM_RequestJobsOnEightWorkers(benchmark::State& state, bool tls) {
  std::string const url = tls ? pingUrl() : cloud().url("/ping");
  standin::TestTaskPool pool(8);
  httpBase http(&pool);
  http.SetHeader({{"XX-Device-Type", "pcf"}, {"XX-LANGUAGE", "CN"}});
  constexpr int batch = 64;
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable done;
    int answered = 0, failed = 0;
    for (int i = 0; i < batch; ++i) {
      http.Get(url, [&](int status, void*, int, HeaderMap const&) {
        std::lock_guard lock(mutex);
        failed += status != 200;
        if (++answered == batch) done.notify_all();
      }, {}, true);
    }
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return answered == batch; });
    if (failed) state.SkipWithError("request job failed");
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK_CAPTURE(BM_RequestJobsOnEightWorkers, Https, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RequestJobsOnEightWorkers, Http, false)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
