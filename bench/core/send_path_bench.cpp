// Requests composed and queued per second through the client's send path (URL, default and
// signed headers, body copy, reply handler, job), on a pool that discards every job, with 1, 4
// and 16 host threads on one client. The baseline queues the same body copy and an empty
// handler without any composition, in the same run, so the figures read as ratios; the one that
// matters for threads is a thread count's requests per second against one thread's.
#include <skyrest/cloud_api.h>
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/function_handler.h>
#include <skyrest/detail/records/envelope.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TextReply = ResponseBase<std::string>;

// Accepts every job and destroys it at once: the cost measured ends at the queue.
class DiscardingPool final : public ITaskPool {
 public:
  bool enqueue(std::function<void()> const& job) override {
    std::function<void()> taken(job);
    benchmark::DoNotOptimize(taken);
    return true;
  }
  void release() override {}
  void joinAll() override {}
};

std::string const body = "account=user%40example.com&password=secret&type=1&mobile_country_code=CN";

struct Shared {
  DiscardingPool pool;
  EmptyEventHandler handler;
  CloudClient* client = nullptr;
  Shared() {
    cloud_setPrefix("https://service.invalid/p/p/craftdesk/api");
    client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&handler, &pool));
    client->updateToken("0123456789abcdef0123456789abcdef", 0);
  }
} shared;

FunctionHandler<TextReply>* newHandler() {
  return new FunctionHandler<TextReply>([](int, TextReply const&, CONTENT_TYPE_ID, IHeader*) {});
}

void BM_SendRequest(benchmark::State& state) {
  for (auto _ : state) {
    bool const sent = shared.client->SendRequest(UrlIndex::Login, 1, body.data(), body.size(), newHandler(),
                                                 CONTENT_TYPE_FORM, nullptr, 0, true);
    benchmark::DoNotOptimize(sent);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendRequest)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

// The URL form, which every call reaches after the endpoint's URL is composed.
void BM_SendToUrl(benchmark::State& state) {
  std::string const url = "https://service.invalid/p/p/craftdesk/api/user/public/login";
  for (auto _ : state) {
    bool const sent = shared.client->SendRequest(url.c_str(), 1, body.data(), body.size(), newHandler(),
                                                 CONTENT_TYPE_FORM, nullptr, 0, true);
    benchmark::DoNotOptimize(sent);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendToUrl)->Threads(1)->Threads(4)->UseRealTime();

// Baseline: the least any send path does, a body copy and a handler handed to the pool.
void BM_Baseline_QueueBodyAndHandler(benchmark::State& state) {
  for (auto _ : state) {
    auto* handler = newHandler();
    std::vector<char> copy(body.begin(), body.end());
    shared.pool.enqueue([copy, handler] { benchmark::DoNotOptimize(copy.data()); });
    handler->discard();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_QueueBodyAndHandler)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
