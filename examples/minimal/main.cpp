// A minimal host: links the installed kit, asks a server on 127.0.0.1 for the client's region
// through libskyrest, and prints the answer. It needs no root, no broker and no namespace.
#include "loopback_server.h"

#include <skyrest/cloud_api.h>
#include <skyrest/records/reference_data.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// Replies arrive on a pool worker; the host copies what it needs inside the call.
class RegionHost : public EmptyEventHandler {
 public:
  void event(RegionResponse const* region) override {
    finish(std::string(region->country ? region->country : "") + " " + (region->city ? region->city : ""));
  }
  void event(CloudEvent const* event) override { finish("failed with code " + std::to_string(event->code)); }

  std::string wait() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; });
    return done_ ? answer_ : "no answer";
  }

 private:
  void finish(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
    done_ = true;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::string answer_;
};

}  // namespace

int main() {
  LoopbackServer server(R"({"code":1,"msg":"ok","data":{"country":"DE","province":"BE","city":"Berlin"}})");
  cloud_setupApi(nullptr, 0);
  cloud_setPrefix(server.url().c_str());

  RegionHost host;
  ICloudClient* client = cloud_newCloudClient(&host, nullptr);  // a pool of its own
  client->getRegion();
  std::string const answer = host.wait();
  client->release();
  cloud_shutdownApi();

  std::printf("region: %s\n", answer.c_str());
  return answer == "DE Berlin" ? 0 : 1;
}
