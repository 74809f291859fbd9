// One client, several host threads: requests are composed beside each other, and still each
// carries one consistent set of settings, one thread's calls keep their order, and a release
// waits for a send under way. Run under ThreadSanitizer too (LABELS concurrent).
#include "client_fixture.h"

#include <skyrest/detail/impl/send_helpers.h>

#include <support/test_task_pool.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <set>
#include <tuple>

namespace {

using coretest::ClientTest;
using coretest::EventLog;
using TextReply = ResponseBase<std::string>;
using namespace std::chrono_literals;

bool sendFeedback(CloudClient* client, std::string const& body) {
  return SendRequesetOnlySendEvent<TextReply>(client, UrlIndex::Feedback, EventType::Feedback, body, false,
                                              CONTENT_TYPE_FORM, {});
}

// The settings a request went out with.
struct Sent {
  std::string language, device, token;
  bool operator<(Sent const& other) const {
    return std::tie(language, device, token) < std::tie(other.language, other.device, other.token);
  }
};

Sent sentWith(standin::RecordedRequest const& request) {
  return {request.header("XX-LANGUAGE").value_or("?"), request.header("XX-Device-Type").value_or("?"),
          request.header("XX-Token").value_or("")};
}

// While host threads send, another changes language, device and token together under the
// client's lock: every request carries one of the sets as a whole, never a mix of two.
TEST_F(ClientTest, EveryRequestCarriesSettingsThatWereSetTogether) {
  replyJson("/api/portal/index/feedback", 1);
  struct Set {
    char const* language;
    char const* device;
    char const* token;
  } const sets[] = {{"EN", "dev-en", "token-en"}, {"DE", "dev-de", "token-de"}, {"CN", "dev-cn", "token-cn"}};
  auto const apply = [&](Set const& set) {
    client->underLock([&] {
      client->setLanguage(set.language);
      client->setDevice(set.device);
      client->updateToken(set.token, 0);
    });
  };
  apply(sets[0]);

  constexpr int senders = 4, each = 40;
  std::atomic<bool> sending{true};
  std::thread changer([&] {
    for (std::size_t i = 1; sending.load(); ++i) {
      apply(sets[i % std::size(sets)]);
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < senders; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < each; ++i) EXPECT_TRUE(sendFeedback(client, "n=" + std::to_string(t * each + i)));
    });
  for (auto& thread : threads) thread.join();
  sending = false;
  changer.join();

  EXPECT_EQ(log.waitFor(senders * each, 60s).size(), static_cast<std::size_t>(senders * each));
  std::set<Sent> const allowed = {{"EN", "dev-en", "token-en"}, {"DE", "dev-de", "token-de"},
                                  {"CN", "dev-cn", "token-cn"}};
  auto const requests = cloud.requests();
  ASSERT_EQ(requests.size(), static_cast<std::size_t>(senders * each));
  for (auto const& request : requests) {
    Sent const sent = sentWith(request);
    EXPECT_TRUE(allowed.count(sent)) << sent.language << " / " << sent.device << " / " << sent.token;
  }
}

// On a pool with one worker the jobs run in the order they were queued: the calls of each host
// thread reach the server in the order the thread made them, however the threads interleave.
TEST(OneClientManyThreads, EachThreadsCallsReachTheServerInItsOrder) {
  standin::StandInCloud cloud;
  cloud_setPrefix(cloud.url("/api").c_str());
  cloud.route("*", "/api/portal/index/feedback", standin::jsonReply(R"({"code":1,"msg":"ok","data":""})"));
  standin::TestTaskPool pool(1);
  EventLog log;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, &pool));
  ASSERT_NE(client, nullptr);
  constexpr int senders = 4, each = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < senders; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < each; ++i)
        EXPECT_TRUE(sendFeedback(client, "thread=" + std::to_string(t) + "&call=" + std::to_string(i)));
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(log.waitFor(senders * each, 60s).size(), static_cast<std::size_t>(senders * each));

  std::map<int, std::vector<int>> calls;
  for (auto const& request : cloud.requests()) {
    int thread = -1, call = -1;
    ASSERT_EQ(std::sscanf(request.body.c_str(), "thread=%d&call=%d", &thread, &call), 2) << request.body;
    calls[thread].push_back(call);
  }
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(senders));
  for (auto const& [thread, order] : calls) {
    std::vector<int> expected(each);
    for (int i = 0; i < each; ++i) expected[i] = i;
    EXPECT_EQ(order, expected) << "thread " << thread;
  }
  client->release();
  pool.release();
  cloud_setPrefix("");
}

// A host pool whose enqueue holds the calling thread until the test lets it go.
class GatedPool final : public ITaskPool {
 public:
  bool enqueue(std::function<void()> const& job) override {
    std::unique_lock lock(mutex_);
    jobs_.push_back(job);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
    return true;
  }
  void release() override {}
  void joinAll() override {}

  void waitEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void runJobs() {
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard lock(mutex_);
      jobs.swap(jobs_);
    }
    for (auto& job : jobs) job();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::function<void()>> jobs_;
  bool entered_ = false;
  bool open_ = false;
};

// The send is composed without the client's lock, but the client stays until the send has
// queued its job: a client with its own pool frees that pool when released, and the queueing
// must not run into freed memory.
TEST(OneClientManyThreads, AReleaseWaitsForASendUnderWayOnAnotherThread) {
  standin::StandInCloud cloud;
  cloud_setPrefix(cloud.url("/api").c_str());
  cloud.route("*", "/api/portal/index/feedback", standin::jsonReply(R"({"code":1,"msg":"ok","data":""})"));
  GatedPool pool;
  EventLog log;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, &pool));
  ASSERT_NE(client, nullptr);

  auto sent = std::async(std::launch::async, [&] { return sendFeedback(client, "n=1"); });
  pool.waitEntered();
  std::atomic<bool> released{false};
  std::thread releaser([&] {
    client->release();
    released = true;
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(released.load()) << "the client went while its send was still queueing";
  pool.open();
  EXPECT_TRUE(sent.get());
  releaser.join();
  EXPECT_TRUE(released.load());
  // The job was queued, but its client is gone: it runs without a reply reaching the host.
  pool.runJobs();
  EXPECT_TRUE(log.events().empty());
  cloud_setPrefix("");
}

// A host pool that runs every job at once, inside enqueue, on the calling thread.
class InlinePool final : public ITaskPool {
 public:
  bool enqueue(std::function<void()> const& job) override {
    job();
    return true;
  }
  void release() override {}
  void joinAll() override {}
};

// With such a pool the reply arrives inside the call, while its send is under way on the same
// thread. The host may release the client there: the release does not wait for its own
// thread's send, and the send touches nothing of the client afterwards (AddressSanitizer).
TEST(OneClientManyThreads, AClientReleasedInsideAReplyThatArrivesWithinItsOwnSend) {
  standin::StandInCloud cloud;
  cloud_setPrefix(cloud.url("/api").c_str());
  cloud.route("*", "/api/portal/index/feedback", standin::jsonReply(R"({"code":1,"msg":"ok","data":""})"));
  InlinePool pool;
  coretest::ReleasingEventLog handler;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&handler, &pool));
  ASSERT_NE(client, nullptr);
  handler.client = client;
  std::promise<bool> sent;
  auto done = sent.get_future();
  std::thread([&] { sent.set_value(sendFeedback(client, "n=1")); }).detach();
  if (done.wait_for(20s) != std::future_status::ready) {
    // The sending thread is stuck for good on objects of this frame: end here.
    ADD_FAILURE() << "the release waits for its own thread's send";
    std::fflush(stdout);
    std::_Exit(1);
  }
  EXPECT_TRUE(done.get());
  EXPECT_EQ(handler.client, nullptr);
  ASSERT_EQ(handler.events().size(), 1u);
  EXPECT_EQ(handler.events()[0].isError, 0);
  cloud_setPrefix("");
}

}  // namespace
