// Request jobs: queued on the task pool, answered once through the reply function.
#include <skyrest/http/http_base.h>

#include "support/stand_in_cloud.h"
#include "support/test_task_pool.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using standin::Reply;
using standin::StandInCloud;
using standin::TestTaskPool;

namespace {

// What the reply function of one request was given, and how often.
struct Answer {
  std::mutex mutex;
  std::condition_variable done;
  int calls = 0;
  int status = 0;
  bool nullData = false;
  std::string body;
  HeaderMap headers;

  httpBase::ReplyFunction function() {
    return [this](int s, void* data, int length, HeaderMap const& h) {
      std::lock_guard lock(mutex);
      ++calls;
      status = s;
      nullData = data == nullptr;
      body.assign(static_cast<char*>(data), data ? length : 0);
      headers = h;
      done.notify_all();
    };
  }
  void wait() {
    std::unique_lock lock(mutex);
    done.wait_for(lock, std::chrono::seconds(30), [this] { return calls > 0; });
  }
};

class RequestJobs : public ::testing::Test {
 protected:
  StandInCloud cloud;
  TestTaskPool pool{4};
  httpBase http{&pool};
};

std::vector<char> bytes(std::string const& text) { return {text.begin(), text.end()}; }

TEST_F(RequestJobs, PostCarriesBodyContentTypeAndBothDefaultAndRequestFields) {
  cloud.route("POST", "/api", Reply{.contentType = "application/json; charset=UTF-8", .headers = {{"X-Reply", "r"}}, .body = "{\"code\":1}"});
  http.SetHeader({{"XX-LANGUAGE", "CN"}, {"X-Both", "default"}});
  Answer answer;
  ASSERT_EQ(http.SendRequest(cloud.url("/api"), HttpClient::POST, answer.function(), bytes("a=1"),
                             CONTENT_TYPE_FORM, {{"x-both", "request"}, {"XX-Token", "t"}}, true, 10000), 0);
  answer.wait();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "{\"code\":1}");
  EXPECT_EQ(answer.headers.count("x-reply"), 1u);
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, "a=1");
  EXPECT_EQ(seen[0].header("XX-LANGUAGE"), "CN");
  EXPECT_EQ(seen[0].header("XX-Token"), "t");
  auto const& raw = seen[0].rawHeaders;
  EXPECT_NE(std::find(raw.begin(), raw.end(), "Content-Type:application/x-www-form-urlencoded"), raw.end());
  EXPECT_NE(std::find(raw.begin(), raw.end(), "X-Both:default"), raw.end());
  EXPECT_NE(std::find(raw.begin(), raw.end(), "x-both:request"), raw.end());
}

TEST_F(RequestJobs, ContentTypeIsSentOnAGetAndLeftOutForNone) {
  cloud.route("GET", "/g", Reply{});
  Answer typed, untyped;
  http.SendRequest(cloud.url("/g"), HttpClient::GET, typed.function(), {}, CONTENT_TYPE_JSON, {}, true, 10000);
  typed.wait();
  http.Get(cloud.url("/g"), untyped.function(), {}, true);
  untyped.wait();
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Content-Type"), "application/json; charset=UTF-8");
  EXPECT_FALSE(seen[1].header("Content-Type").has_value());
}

TEST_F(RequestJobs, EmptyReplyBodyIsNullWithLengthZero) {
  cloud.route("GET", "/e", Reply{.status = 200});
  Answer answer;
  http.Get(cloud.url("/e"), answer.function(), {}, true);
  answer.wait();
  EXPECT_EQ(answer.status, 200);
  EXPECT_TRUE(answer.nullData);
}

TEST_F(RequestJobs, TransportFailureIsAnsweredWithTheCodeAndNoFields) {
  cloud.route("GET", "/cut", Reply{.body = std::string(100, 'x'), .cutAfter = 10});
  Answer answer;
  http.Get(cloud.url("/cut"), answer.function(), {}, true);
  answer.wait();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.status, CURLE_PARTIAL_FILE);
  EXPECT_TRUE(answer.headers.empty());
}

TEST_F(RequestJobs, RequestThatCannotBeSetUpIsStillAnsweredOnce) {
  struct Case {
    char const* what;
    int method;
    HeaderMap headers;
  } const cases[] = {
      {"method 0", 0, {}},
      {"method 9", 9, {}},
      {"header with CR LF", HttpClient::GET, {{"X-A", "1\r\nX-Injected: 1"}}},
  };
  cloud.route("*", "/s", Reply{});
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    Answer answer;
    ASSERT_EQ(http.SendRequest(cloud.url("/s"), c.method, answer.function(), {}, CONTENT_TYPE_NONE, c.headers, true, 10000), 0);
    answer.wait();
    pool.waitIdle();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.status, -1);
    EXPECT_TRUE(answer.nullData);
  }
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(RequestJobs, ReplyFunctionThatThrowsLeavesThePoolWorking) {
  cloud.route("GET", "/x", Reply{});
  http.Get(cloud.url("/x"), [](int, void*, int, HeaderMap const&) { throw std::runtime_error("host fault"); }, {}, true);
  pool.waitIdle();
  Answer answer;
  http.Get(cloud.url("/x"), answer.function(), {}, true);
  answer.wait();
  EXPECT_EQ(answer.status, 200);
}

TEST(RequestJobsOnAStoppedPool, RefusedJobIsNeverAnsweredAndFreesItsState) {
  TestTaskPool pool(1);
  pool.refuse();
  httpBase http(&pool);
  auto captured = std::make_shared<int>(0);
  int calls = 0;
  EXPECT_EQ(http.SendRequest("http://127.0.0.1:1/", HttpClient::GET,
                             [captured, &calls](int, void*, int, HeaderMap const&) { ++calls; }, {},
                             CONTENT_TYPE_NONE, {}, true, 0), -1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(captured.use_count(), 1);
}

TEST(RequestJobsOnAStoppedPool, DroppedJobIsNeverAnsweredAndFreesItsState) {
  TestTaskPool pool(1);
  pool.holdJobs(true);
  httpBase http(&pool);
  auto captured = std::make_shared<int>(0);
  int calls = 0;
  EXPECT_EQ(http.SendRequest("http://127.0.0.1:1/", HttpClient::POST,
                             [captured, &calls](int, void*, int, HeaderMap const&) { ++calls; },
                             bytes("body"), CONTENT_TYPE_FORM, {}, true, 0), 0);
  EXPECT_EQ(captured.use_count(), 2);
  pool.dropQueued();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(RequestJobs, ManyRequestsRunAtOnceEachAnsweredOnce) {
  cloud.route("GET", "/slow*", Reply{.body = "done", .delayMs = 150});
  constexpr int requests = 16;
  std::vector<std::unique_ptr<Answer>> answers;
  for (int i = 0; i < requests; ++i) {
    answers.push_back(std::make_unique<Answer>());
    ASSERT_EQ(http.Get(cloud.url("/slow" + std::to_string(i)), answers.back()->function(), {{"X-N", std::to_string(i)}}, true), 0);
  }
  for (auto& a : answers) a->wait();
  pool.waitIdle();
  for (auto& a : answers) {
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(a->body, "done");
  }
  EXPECT_EQ(cloud.requests().size(), static_cast<size_t>(requests));
  EXPECT_GT(cloud.stats().maxActive, 1);
}

}  // namespace
