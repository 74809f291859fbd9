#pragma once
// A client against the stand-in cloud, and an event handler that keeps what it receives.

#include <skyrest/cloud_api.h>
#include <skyrest/detail/impl/cloud_client.h>

#include <support/stand_in_cloud.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace coretest {

struct SeenEvent {
  int type = 0;
  int isError = 0;
  int code = 0;
  std::string msg;
  std::map<std::string, std::string> values;
  std::thread::id thread;
};

class EventLog : public EmptyEventHandler {
 public:
  void event(CloudEvent const* e) override {
    SeenEvent seen{static_cast<int>(e->type), e->isError, e->code, e->msg ? e->msg : "", {},
                   std::this_thread::get_id()};
    if (char* keys = e->Keys()) {
      for (char const* at = keys; *at; at += std::strlen(at) + 1) seen.values[at] = e->GetValue(at);
      cloud_freeMemory(keys);
    }
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(seen));
    changed_.notify_all();
  }

  // The events once there are at least count of them, or what arrived within the wait.
  std::vector<SeenEvent> waitFor(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return events_.size() >= count; });
    return events_;
  }
  std::vector<SeenEvent> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SeenEvent> events_;
};

// Releases its client inside the first event it gets, as a host that gives up on a reply does.
struct ReleasingEventLog : EventLog {
  ICloudClient* client = nullptr;
  void event(CloudEvent const* e) override {
    EventLog::event(e);
    if (ICloudClient* const c = std::exchange(client, nullptr)) c->release();
  }
};

// One stand-in cloud, its URLs as the configured prefix, and a client on a pool of its own.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud_setPrefix(cloud.url("/api").c_str());
    cloud_setVersionHeader("");
    cloud_setCurrentCountry("CN");
    client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, nullptr));
    ASSERT_NE(client, nullptr);
  }
  void TearDown() override {
    if (client) client->release();
    cloud_setPrefix("");
  }
  static std::string jsonReply(int code, std::string const& msg) {
    return "{\"code\":" + std::to_string(code) + ",\"msg\":\"" + msg + "\",\"data\":\"d\"}";
  }
  void replyJson(std::string_view path, int code, std::string const& msg = "ok", int status = 200) {
    cloud.route("*", path, standin::jsonReply(jsonReply(code, msg), status));
  }

  standin::StandInCloud cloud;
  EventLog log;
  CloudClient* client = nullptr;
};

}  // namespace coretest
