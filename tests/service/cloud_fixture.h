#pragma once
// A client talking to the stand-in cloud, with a host handler that keeps what it is given the
// way a host must: events are copied during the call, records with their cloudCopy function,
// and everything is read only after the callback has returned.

#include "support/stand_in_cloud.h"

#include <skyrest/cloud_api.h>
#include <skyrest/event_handler.h>
#include <skyrest/records/account.h>
#include <skyrest/records/multi_color_box.h>
#include <skyrest/records/reference_data.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace servicetest {

// Content-Type fields as the server receives them.
inline constexpr char kForm[] = "application/x-www-form-urlencoded";
inline constexpr char kJson[] = "application/json; charset=UTF-8";

// Code words the tests expect by name.
inline constexpr int kTokenExpired = 0x20002711;  // also the answer to a call made without a token
inline constexpr int kRefused = 0x0BFFFFFF;       // a request that was never sent (code -1)

using Call = std::function<void(ICloudClient*)>;

// One request a call must send, exactly as the server receives it.
struct WireCase {
  char const* name;
  Call call;
  char const* method;
  std::string target;       // with its query
  char const* contentType;  // null: not checked (a GET carries no body)
  std::string body;
  bool token = true;        // the call needs the token and carries it
};

// A call by name, for the tables of outcomes all calls of an area share.
struct Operation {
  char const* name;
  char const* method;
  char const* path;
  EventType type;
  Call call;
  bool eventOnly = false;  // answers with an event only: a server code takes the high category
  std::map<std::string, std::string> values = {};  // what its failure event still carries
};

// A reply that fails a call, and the code word of the one error event it must end in.
struct Failure {
  char const* name;
  standin::Reply reply;
  int code;                           // 0: a transport code, below 100, in the ordinary category
  char const* msg;                    // the event's text; null: not checked
  std::optional<int> eventCode = {};  // the code word of the event-only calls, where it differs
};

struct SeenEvent {
  EventType type;
  int isError;
  int code;
  std::string msg;
  std::map<std::string, std::string> values;
  std::thread::id thread;
};

// The host's copies of one kind of record: every element of every call, and the counts.
// The paging values of a paged list call.
struct Paging {
  unsigned int page = 0;
  unsigned int pageCount = 0;
  unsigned int total = 0;
  bool operator==(Paging const&) const = default;
};

template <typename T>
struct Kept {
  std::vector<T> items;
  std::vector<unsigned int> counts;
  std::vector<int> ids;
  std::vector<Paging> pages;
};

// How the host keeps and releases a record of type T: its cloudCopy/cloudFree pair. Each area's
// fixture names its own records with SERVICETEST_COPY(Record) at namespace scope.
template <typename T>
struct RecordCopy;

}  // namespace servicetest

#define SERVICETEST_COPY(T)                                      \
  template <>                                                    \
  struct servicetest::RecordCopy<T> {                            \
    static void copy(T& r) { cloudCopy##T(&r); }                 \
    static void release(T& r) { cloudFree##T(&r); }              \
  };
SERVICETEST_COPY(RegionResponse)
SERVICETEST_COPY(MaterialResponse)
SERVICETEST_COPY(ReasonResponse)
SERVICETEST_COPY(CountryResponse)
SERVICETEST_COPY(UpdateResponse)
SERVICETEST_COPY(EngineVersion)
SERVICETEST_COPY(MultiBoxInfoResponse)
SERVICETEST_COPY(LoginResponse)
SERVICETEST_COPY(AccessTokenResponse)
SERVICETEST_COPY(UserInfoResponse)
SERVICETEST_COPY(SlicerConfigResponse)

namespace servicetest {

class Host : public EmptyEventHandler {
 public:
  ~Host() {
    release(regions);
    release(materials);
    release(reasons);
    release(countries);
    release(updates);
    release(engines);
    release(boxes);
    release(logins);
    release(tokens);
    release(profiles);
    release(slicerConfigs);
    release(slicerConfigLists);
  }

  void event(CloudEvent const* e) override {
    SeenEvent seen{e->type, e->isError, e->code, e->msg ? e->msg : "", {}, std::this_thread::get_id()};
    if (char* keys = e->Keys()) {
      for (char const* key = keys; *key; key += std::strlen(key) + 1) seen.values[key] = e->GetValue(key);
      cloud_freeMemory(keys);
    }
    if (onEvent) onEvent(*e);
    std::lock_guard lock(mutex_);
    events.push_back(std::move(seen));
    changed_.notify_all();
  }
  void event(RegionResponse const* r) override { keep(regions, r, 1); }
  void event(MaterialResponse const* r, unsigned int n) override { keep(materials, r, n); }
  void event(ReasonResponse const* r, unsigned int n) override { keep(reasons, r, n); }
  void event(CountryResponse const* r, unsigned int n) override { keep(countries, r, n); }
  void event(UpdateResponse const* r) override { keep(updates, r, 1); }
  void event(EngineVersion const* r) override { keep(engines, r, 1); }
  void event(MultiBoxInfoResponse const* r, unsigned int n, int id) override { keep(boxes, r, n, id); }
  void event(LoginResponse const* r) override {
    if (onLogin) onLogin();
    keep(logins, r, 1);
  }
  void event(AccessTokenResponse const* r) override { keep(tokens, r, 1); }
  void event(UserInfoResponse const* r) override { keep(profiles, r, 1); }
  void event(SlicerConfigResponse const* r) override { keep(slicerConfigs, r, 1); }
  void event(SlicerConfigResponse const* r, unsigned int n) override { keep(slicerConfigLists, r, n); }

  // Waits until the host has been called n times in all.
  bool waitCalls(std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return calls_ + events.size() >= n; });
  }
  std::size_t calls() {
    std::lock_guard lock(mutex_);
    return calls_ + events.size();
  }

  std::vector<SeenEvent> events;
  Kept<RegionResponse> regions;
  Kept<MaterialResponse> materials;
  Kept<ReasonResponse> reasons;
  Kept<CountryResponse> countries;
  Kept<UpdateResponse> updates;
  Kept<EngineVersion> engines;
  Kept<MultiBoxInfoResponse> boxes;
  Kept<LoginResponse> logins;
  Kept<AccessTokenResponse> tokens;
  Kept<UserInfoResponse> profiles;
  Kept<SlicerConfigResponse> slicerConfigs;
  Kept<SlicerConfigResponse> slicerConfigLists;
  // Runs inside the callback, on the delivering thread.
  std::function<void(CloudEvent const&)> onEvent;
  std::function<void()> onLogin;

 protected:
  // What an area's host does in its overloads: copy the records during the call and count it.
  // Its destructor releases what it kept with release().
  template <typename T>
  void keep(Kept<T>& kept, T const* records, unsigned int n, int id = 0, Paging paging = {}) {
    std::lock_guard lock(mutex_);
    for (unsigned int i = 0; records && i < n; ++i) {
      T copy = records[i];
      RecordCopy<T>::copy(copy);
      kept.items.push_back(copy);
    }
    if (!records) EXPECT_EQ(n, 0u);
    kept.counts.push_back(n);
    kept.ids.push_back(id);
    kept.pages.push_back(paging);
    ++calls_;
    changed_.notify_all();
  }
  template <typename T>
  static void release(Kept<T>& kept) {
    for (auto& r : kept.items) RecordCopy<T>::release(r);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t calls_ = 0;
};

// One stand-in cloud for the test, and a client with a pool of its own pointed at it. An area
// whose calls deliver other records uses CloudTestOf<its host derived from Host>.
template <typename HostType>
class CloudTestOf : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud_setupApi(nullptr, 0);
    cloud_setPrefix(cloud.url("/").c_str());
    client = cloud_newCloudClient(&host, nullptr);
    ASSERT_NE(client, nullptr);
  }
  void TearDown() override {
    if (client) client->release();
    cloud_setPrefix("");
  }

  // A JSON reply of the service.
  static standin::Reply json(std::string body, int status = 200) {
    return standin::jsonReply(std::move(body), status);
  }
  void waitCalls(std::size_t n) { ASSERT_TRUE(host.waitCalls(n)) << "host was called " << host.calls() << " times"; }
  // Waits for the exactly one event a call makes, and checks nothing else arrived.
  SeenEvent onlyEvent() { return eventAfter(0); }
  // Sends one call and returns the one event the host is given for it.
  SeenEvent oneEventOf(Call const& call) {
    std::size_t const before = host.calls();
    call(client);
    return eventAfter(before);
  }

  // Runs one call against a cloud that answers every path with reply, waits for the host, and
  // returns the one request the server received (an empty one, the failure recorded, if not one).
  standin::RecordedRequest sendOne(Call const& call, standin::Reply const& reply = json(R"({"code":1,"msg":"ok"})")) {
    cloud.reset();
    cloud.route("*", "/*", reply);
    std::size_t const before = host.calls();
    call(client);
    waitCalls(before + 1);
    auto const requests = cloud.requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? standin::RecordedRequest{} : requests.front();
  }

  // Sends each case's call and checks its one request against the case. The token is held
  // afresh before every call, since a logout drops it; alsoCheck adds an area's own checks.
  void checkWire(std::span<WireCase const> cases, char const* token,
                 std::function<void(WireCase const&, standin::RecordedRequest const&)> const& alsoCheck = {}) {
    for (auto const& c : cases) {
      SCOPED_TRACE(c.name);
      client->config()->updateToken(token, 0);
      auto const r = sendOne(c.call);
      EXPECT_EQ(r.method, c.method);
      EXPECT_EQ(r.target, c.target);
      EXPECT_EQ(r.body, c.body);
      if (c.contentType) EXPECT_EQ(r.header("Content-Type").value_or(""), c.contentType);
      if (c.token) EXPECT_EQ(r.header("XX-Token").value_or(""), token);
      if (alsoCheck) alsoCheck(c, r);
    }
  }

  // Runs every operation against every failure, its path alone answered, with a token held: each
  // ends in exactly one error event of the operation's type with the failure's code word, and only
  // the server's expiry ends the login.
  void expectFailures(std::span<Operation const> operations, std::span<Failure const> failures) {
    for (auto const& op : operations) {
      for (auto const& f : failures) {
        SCOPED_TRACE(std::string(op.name) + ": " + f.name);
        cloud.reset();
        cloud.route(op.method, op.path, f.reply);
        client->config()->updateToken("tok", 0);
        auto const e = oneEventOf(op.call);
        int const code = op.eventOnly && f.eventCode ? *f.eventCode : f.code;
        EXPECT_EQ(e.type, op.type);
        EXPECT_EQ(e.isError, 1);
        if (code) {
          EXPECT_EQ(e.code, code) << std::hex << e.code;
        } else {
          EXPECT_EQ(e.code & ~0x3FFFFFF, 0x08000000) << std::hex << e.code;
          EXPECT_GT(e.code & 0x3FFFFFF, 0) << std::hex << e.code;
          EXPECT_LT(e.code & 0x3FFFFFF, 100) << std::hex << e.code;
        }
        if (f.msg) EXPECT_EQ(e.msg, f.msg);
        EXPECT_EQ(e.values, op.values);
        EXPECT_EQ(client->config()->getToken() == nullptr, code == kTokenExpired);
      }
    }
  }

  // A call answered before it returns: one error event of its type, on the calling thread.
  void expectAnsweredInside(Call const& call, EventType type, int code,
                            std::map<std::string, std::string> const& values = {}) {
    std::size_t const before = host.events.size();
    call(client);
    ASSERT_EQ(host.events.size(), before + 1);
    auto const& e = host.events.back();
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.isError, 1);
    EXPECT_EQ(e.code, code) << std::hex << e.code;
    EXPECT_EQ(e.thread, std::this_thread::get_id());
    EXPECT_EQ(e.values, values);
  }

  standin::StandInCloud cloud;
  HostType host;
  ICloudClient* client = nullptr;

 private:
  // Waits for the host call after the first `before` ones and gives a late second one time to
  // show; returns the event it was (an empty one, the failure recorded, if not exactly one event).
  SeenEvent eventAfter(std::size_t before) {
    EXPECT_TRUE(host.waitCalls(before + 1)) << "host was called " << host.calls() << " times";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(host.calls(), before + 1);
    EXPECT_EQ(host.events.size(), before + 1);
    return host.events.size() > before ? host.events.back() : SeenEvent{};
  }
};

using CloudTest = CloudTestOf<Host>;

}  // namespace servicetest
