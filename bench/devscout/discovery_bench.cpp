// The time from search_devices to its final call with 128 local addresses, stand-in printers
// answering on every one, against the pass's time-out measured in the same run: a socket in
// the same namespace waiting that time-out for a datagram that never comes. The search cannot
// end before its pass does, so the ratio of the two is what the search adds to the time-out.
// Needs root (it makes and removes its own network namespaces); without, it reports an error.
#include "netns.h"

#include <devscout/search.h>
#include <devscout/socket.h>

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr int addresses = 128;
constexpr int timeout_ms = 200;

using clock_type = std::chrono::steady_clock;

// The namespaces, the extra addresses and the stand-in printers, made once for the run.
struct Network {
  std::unique_ptr<NetworkLab> lab;
  std::unique_ptr<SearcherAddresses> extra;
  std::unique_ptr<NamespaceProcess> printers;
  std::string why;
  std::string config;

  Network() {
    lab = NetworkLab::make(why);
    if (!lab) return;
    extra = std::make_unique<SearcherAddresses>(*lab, addresses);
    if (!extra->made()) {
      why = "could not give the searcher its addresses";
      return;
    }
    config = "/tmp/devscout-discovery-bench-" + std::to_string(getpid()) + ".json";
    std::ofstream(config) << R"({"listen": ["10.99.0.2", "10.98.0.2"], "replies": [)"
                          << R"({"from": "10.99.0.2", "text": ")" << reply("10.99.0.2", "A") << R"("}, )"
                          << R"({"from": "10.99.0.3", "text": ")" << reply("10.99.0.3", "B") << R"("}, )"
                          << R"({"from": "10.98.0.2", "text": ")" << reply("10.98.0.2", "C") << R"("}]})";
    printers = std::make_unique<NamespaceProcess>(lab->responder(), DISCOVERY_RESPONDER, config);
    if (!printers->ready()) why = "the stand-in printers did not start";
  }
  ~Network() {
    printers.reset();
    extra.reset();
    if (!config.empty()) std::remove(config.c_str());
  }
  bool ready() const { return printers && printers->ready(); }

  static std::string reply(std::string const& from, std::string const& cn) {
    return "HTTP/1.1 200 OK\\r\\nST: vl:3dprinter:X1\\r\\nUSN: uuid:" + cn + "\\r\\nLOCATION: http://" + from +
           "/?cn=" + cn + "\\r\\n\\r\\n";
  }
};

Network& network() {
  static Network instance;
  return instance;
}

class Finished {
 public:
  static void callback(void* user, const char*, const char*, const char*, int done) {
    auto* self = static_cast<Finished*>(user);
    std::lock_guard<std::mutex> lock(self->mutex_);
    if (done == 0) {
      ++self->printers_;
      return;
    }
    self->at_ = clock_type::now();
    self->done_ = true;
    self->cv_.notify_all();
  }
  clock_type::time_point wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return done_; });
    return at_;
  }
  int printers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return printers_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  int printers_ = 0;
  clock_type::time_point at_{};
};

// The floor: one pass's time-out as this machine keeps it.
void BM_PassTimeOut(benchmark::State& state) {
  Network& net = network();
  if (!net.ready()) return state.SkipWithError(net.why.c_str());
  EnterNamespace inside(net.lab->searcher());
  int const socket = setupDatagramSocket(0, 0);
  for (auto _ : state) {
    auto const start = clock_type::now();
    pollfd entry{socket, POLLIN, 0};
    ::poll(&entry, 1, timeout_ms);
    state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - start).count());
  }
  closeSocket(socket, -1);
}

void BM_SearchEveryAddress(benchmark::State& state) {
  Network& net = network();
  if (!net.ready()) return state.SkipWithError(net.why.c_str());
  EnterNamespace inside(net.lab->searcher());
  double total = 0;
  double flag_after_final = 0;
  int printers = 0;
  for (auto _ : state) {
    Finished finished;
    auto const start = clock_type::now();
    if (search_devices("X1", 1, timeout_ms, &finished, &Finished::callback) != search_started) {
      return state.SkipWithError("the search did not start");
    }
    auto const final_call = finished.wait();
    double const took = std::chrono::duration<double>(final_call - start).count();
    state.SetIterationTime(took);
    total += took;
    printers = finished.printers();
    // Not timed: the search's threads end after the final call, then the flag is free.
    wait_search_devices();
    flag_after_final += std::chrono::duration<double>(clock_type::now() - final_call).count();
  }
  state.counters["addresses"] = addresses;
  state.counters["printers"] = printers;  // every address's replies, from the last search
  state.counters["flag_after_final_ms"] = flag_after_final * 1000 / static_cast<double>(state.iterations());
  state.counters["vs_timeout"] = total / static_cast<double>(state.iterations()) / (timeout_ms / 1000.0);
}

}  // namespace

BENCHMARK(BM_PassTimeOut)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchEveryAddress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
