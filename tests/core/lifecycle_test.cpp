// Client and pool lifetimes: release with replies outstanding, dropped requests, several host
// threads at once. Run under AddressSanitizer (leaks, use after free) and ThreadSanitizer.
#include "client_fixture.h"

#include <skyrest/detail/impl/send_helpers.h>

#include <support/test_task_pool.h>

#include <tracekit/capture.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <utility>

namespace {

using coretest::EventLog;
using TextReply = ResponseBase<std::string>;
using namespace std::chrono_literals;

bool send(CloudClient* client, std::function<void(TextReply const&)> const& onSuccess = [](TextReply const&) {}) {
  return SendRequesetCommonHandler<TextReply>(client, UrlIndex::Reason, EventType::Reasons, "", onSuccess, false,
                                              CONTENT_TYPE_FORM, 2);
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { cloud_setPrefix(cloud.url("/api").c_str()); }
  void TearDown() override { cloud_setPrefix(""); }
  void delayReplies(int ms) {
    standin::Reply reply;
    reply.contentType = "application/json";
    reply.body = R"({"code":2,"msg":"m","data":""})";
    reply.delayMs = ms;
    cloud.route("*", "/api/portal/index/reason", reply);
  }
  void waitForRequests(std::size_t count) {
    for (int i = 0; i < 500 && cloud.requests().size() < count; ++i) std::this_thread::sleep_for(10ms);
  }
  standin::StandInCloud cloud;
  EventLog log;
};

// A host that calls into its client from inside its handler, for the first events only.
struct CallsInsideItsHandler : EventLog {
  explicit CallsInsideItsHandler(std::function<void(CloudClient*)> step, int times = 1)
      : step(std::move(step)), times(times) {}
  void event(CloudEvent const* e) override {
    EventLog::event(e);
    if (times-- <= 0) return;
    step(client);
    done.set_value();
  }
  std::function<void(CloudClient*)> step;
  std::atomic<int> times;
  CloudClient* client = nullptr;
  std::promise<void> done;
};

TEST_F(Lifecycle, ReleaseWithAnOwnPoolDeliversRunningRepliesThenNothing) {
  delayReplies(300);
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, nullptr));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(send(client));
  waitForRequests(3);
  ASSERT_TRUE(log.events().empty());  // all three are under way, none answered yet
  client->release();
  std::size_t const atRelease = log.events().size();
  EXPECT_EQ(atRelease, 3u) << "the replies under way are delivered before release returns";
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(log.events().size(), atRelease);
}

TEST_F(Lifecycle, ReleaseWithAHostPoolReturnsAtOnceAndNoReplyArrivesAfterwards) {
  delayReplies(400);
  ITaskPool* pool = cloud_newPool(4);
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, pool));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(send(client));
  waitForRequests(1);
  auto const started = std::chrono::steady_clock::now();
  client->release();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 300ms);
  std::this_thread::sleep_for(1200ms);  // every exchange has ended by now
  EXPECT_TRUE(log.events().empty());
  pool->release();
}

TEST_F(Lifecycle, ReleaseDuringDeliveriesWaitsForThemAndStopsTheRest) {
  delayReplies(0);
  ITaskPool* pool = cloud_newPool(4);
  struct Slow : EventLog {
    void event(CloudEvent const* e) override {
      std::this_thread::sleep_for(20ms);  // a delivery is likely under way when release comes
      EventLog::event(e);
    }
  } slow;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&slow, pool));
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(send(client));
  slow.waitFor(3);
  client->release();
  std::size_t const atRelease = slow.events().size();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(slow.events().size(), atRelease);
  EXPECT_LT(atRelease, 40u);
  pool->release();
}

TEST_F(Lifecycle, AClientReleasedFromItsOwnHandlerDoesNotWaitForItself) {
  delayReplies(0);
  ITaskPool* pool = cloud_newPool(2);
  CallsInsideItsHandler handler([](CloudClient* client) { client->release(); });
  handler.client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&handler, pool));
  ASSERT_TRUE(send(handler.client));
  EXPECT_EQ(handler.done.get_future().wait_for(10s), std::future_status::ready);
  pool->release();
}

// Workers of a pool a client made for itself end once their pool is gone; a test that ends
// before them would tear the process down under them.
int httpWorkers() {
  int count = 0;
  std::filesystem::directory_iterator const tasks("/proc/self/task");
  for (auto const& task : tasks) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "th_http") ++count;
  }
  return count;
}

bool noHttpWorkersWithin(std::chrono::milliseconds limit) {
  auto const deadline = std::chrono::steady_clock::now() + limit;
  while (httpWorkers() > 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A client released inside its own handler, on a worker of the pool it made for itself: the
// release returns (the pool does not wait for the worker it runs on) and the workers then end.
TEST_F(Lifecycle, AClientWithItsOwnPoolReleasedFromItsOwnHandlerDoesNotHang) {
  delayReplies(0);
  ASSERT_TRUE(noHttpWorkersWithin(5s));
  CallsInsideItsHandler handler([](CloudClient* client) { client->release(); });
  handler.client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&handler, nullptr));
  ASSERT_TRUE(send(handler.client));
  ASSERT_EQ(handler.done.get_future().wait_for(10s), std::future_status::ready) << "release hangs";
  EXPECT_EQ(handler.events().size(), 1u);
  EXPECT_TRUE(noHttpWorkersWithin(10s)) << "the released pool's workers did not end";
}

// dropAll inside a handler, on a worker of the pool: refused with a log line instead of a wait
// that would include the caller, for the client's own pool and for a host pool alike.
TEST_F(Lifecycle, DropAllFromAHandlerOnAWorkerOfThePoolIsRefused) {
  delayReplies(0);
  for (bool ownPool : {true, false}) {
    SCOPED_TRACE(ownPool ? "own pool" : "host pool");
    velmorin::logger::testing::scoped_capture capture(velmorin::logger::warn);
    ITaskPool* pool = ownPool ? nullptr : cloud_newPool(2);
    CallsInsideItsHandler handler([](CloudClient* client) { client->dropAll(); }, 1);
    handler.client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&handler, pool));
    ASSERT_TRUE(send(handler.client));
    ASSERT_EQ(handler.done.get_future().wait_for(10s), std::future_status::ready) << "dropAll hangs";
    bool logged = false;
    for (auto const& record : capture.records())
      logged |= record.logger == "skyrest" && record.text.find("dropAll refused") != std::string::npos;
    EXPECT_TRUE(logged);
    // The pool still works afterwards.
    ASSERT_TRUE(send(handler.client, [](TextReply const&) {}));
    EXPECT_EQ(handler.waitFor(2).size(), 2u);
    handler.client->release();
    if (pool) pool->release();
  }
}

// The host may release the client inside the answer a call gets on the calling thread (no
// token), with the call and its send step still on the stack: nothing of the client is touched
// afterwards. Under ThreadSanitizer a use of the freed lock is reported.
TEST_F(Lifecycle, AClientReleasedInsideTheAnswerOnTheCallingThreadIsNotTouchedAgain) {
  struct Case {
    char const* name;
    bool ownPool;
    void (*call)(ICloudClient*);
  } const cases[] = {
      {"spaceInfo, host pool", false, [](ICloudClient* c) { c->spaceInfo(); }},
      {"logout, own pool", true, [](ICloudClient* c) { c->logout(); }},
      {"getMultiColorBoxInfo, own pool", true, [](ICloudClient* c) { c->getMultiColorBoxInfo(1); }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    ITaskPool* pool = c.ownPool ? nullptr : cloud_newPool(2);
    coretest::ReleasingEventLog handler;
    handler.client = cloud_newCloudClient(&handler, pool);
    ICloudClient* const client = handler.client;
    c.call(client);
    EXPECT_EQ(handler.client, nullptr) << "answered before the call returned";
    auto const events = handler.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 0x20002711);
    EXPECT_EQ(events[0].thread, std::this_thread::get_id());
    if (pool) pool->release();
  }
}

TEST_F(Lifecycle, HandlersOfRequestsThatNeverRunAreDestroyedWithoutAReply) {
  delayReplies(0);
  standin::TestTaskPool pool(1);
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, &pool));
  auto owned = std::make_shared<int>(0);  // held by the completion only
  std::function<void(TextReply const&)> completion = [owned](TextReply const&) {};

  pool.refuse();
  EXPECT_FALSE(send(client, completion));
  EXPECT_EQ(owned.use_count(), 2);  // our copy of the lambda, and the local one

  standin::TestTaskPool held(1);
  auto* second = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, &held));
  held.holdJobs(true);
  ASSERT_TRUE(send(second, completion));
  ASSERT_TRUE(send(second, completion));
  EXPECT_EQ(owned.use_count(), 4);
  held.dropQueued();
  EXPECT_EQ(owned.use_count(), 2);
  held.holdJobs(false);
  completion = nullptr;
  EXPECT_EQ(owned.use_count(), 1);
  EXPECT_TRUE(log.events().empty());
  second->release();
  client->release();
}

TEST_F(Lifecycle, DropAllDropsQueuedRequestsOfEveryClientOnThePool) {
  delayReplies(300);
  ITaskPool* pool = cloud_newPool(1);
  auto* a = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, pool));
  auto* b = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, pool));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(send(a));
    ASSERT_TRUE(send(b));
  }
  waitForRequests(1);
  a->dropAll();  // the running one finishes, the other five never run
  std::this_thread::sleep_for(500ms);
  EXPECT_LE(log.events().size(), 1u);
  EXPECT_EQ(cloud.requests().size(), 1u);
  // The pool takes work again afterwards.
  ASSERT_TRUE(send(b));
  EXPECT_EQ(log.waitFor(2).size(), 2u);
  a->release();
  b->release();
  pool->release();
}

TEST_F(Lifecycle, SeveralHostThreadsSendOnOneClient) {
  delayReplies(0);
  ITaskPool* pool = cloud_newPool(4);
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, pool));
  constexpr int threads = 4, each = 15;
  std::vector<std::thread> senders;
  for (int t = 0; t < threads; ++t)
    senders.emplace_back([&, t] {
      for (int i = 0; i < each; ++i) {
        if (i % 5 == 0) client->setLanguage(t % 2 ? "EN" : "CN");
        if (i % 7 == 0) client->updateToken("tok", 0);
        EXPECT_TRUE(send(client));
      }
    });
  for (auto& s : senders) s.join();
  auto const events = log.waitFor(threads * each, 30s);
  EXPECT_EQ(events.size(), static_cast<std::size_t>(threads * each));
  for (auto const& e : events) EXPECT_EQ(e.code, 0x08000002);
  client->release();
  pool->release();
}

TEST(TaskPool, DropAllIsSafeWhileOtherThreadsEnqueue) {
  ITaskPool* pool = cloud_newPool(2);
  std::atomic<bool> stop{false};
  std::atomic<int> ran{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < 3; ++t)
    producers.emplace_back([&] {
      while (!stop.load()) pool->enqueue([&] { ran.fetch_add(1); });
    });
  for (int i = 0; i < 20; ++i) {
    pool->joinAll();
    std::this_thread::sleep_for(2ms);
  }
  stop = true;
  for (auto& p : producers) p.join();
  pool->release();
  EXPECT_GT(ran.load(), 0);
}

TEST(TaskPool, AWorkerCountBelowOneStillRunsJobs) {
  for (int threads : {0, -3}) {
    ITaskPool* pool = cloud_newPool(threads);
    std::promise<void> ran;
    ASSERT_TRUE(pool->enqueue([&] { ran.set_value(); }));
    EXPECT_EQ(ran.get_future().wait_for(10s), std::future_status::ready) << threads;
    pool->release();
  }
}

TEST(TaskPool, AJobOfThePoolMayEnqueueMore) {
  ITaskPool* pool = cloud_newPool(2);
  std::promise<void> second;
  ASSERT_TRUE(pool->enqueue([&] { pool->enqueue([&] { second.set_value(); }); }));
  EXPECT_EQ(second.get_future().wait_for(10s), std::future_status::ready);
  pool->release();
}

}  // namespace
