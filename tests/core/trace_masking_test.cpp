// With the transfer trace on and every log level captured, credential-bearing requests leave
// no secret in any record the host or the log receives.
#include "client_fixture.h"

#include <skyrest/detail/impl/http_trace.h>
#include <skyrest/detail/impl/send_helpers.h>

#include <support/test_task_pool.h>

#include <tracekit/capture.h>

#include <algorithm>
#include <mutex>
#include <string_view>

namespace {

using TextReply = ResponseBase<std::string>;
using namespace std::chrono_literals;

// Trace records can arrive while a test is still running its own statements, so the sink and each
// test take this lock for any access to sinkRecords.
std::mutex sinkMutex;
// Shared by the tests of this file. The first test only copies it, so what it gathered is still
// here afterwards, and the later tests that use the sink clear it before they send anything.
std::vector<std::string> sinkRecords;

void sink(int, char const* text) {
  std::lock_guard lock(sinkMutex);
  // A null text is stored as an empty record, because building a std::string from a null pointer
  // is undefined.
  sinkRecords.emplace_back(text ? text : "");
}

TEST(TraceMasking, NoSecretReachesTheTraceOrTheLog) {
  standin::StandInCloud cloud;
  standin::Reply login;
  login.contentType = "application/json";
  // Two secrets sit at different depths, the token directly in data and the password inside user,
  // so masking has to reach nested members too.
  login.body = R"({"code":2,"msg":"ok","data":{"token":"REPLY-SECRET-6","user":{"password":"REPLY-PW-8"}}})";
  cloud.route("*", "/api/user/public/login", login);
  standin::Reply plain;
  plain.contentType = "application/json";
  plain.body = R"({"code":2,"msg":"no","data":""})";
  cloud.route("*", "/api/v3/public/getoauthToken", plain);
  cloud.route("*", "/bucket/*", plain);

  // Opened before the API is set up and read after it is shut down, so log lines from the whole
  // life of both clients are checked.
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::trace);
  cloud_setupApi(&sink, 1 | 2);
  cloud_setPrefix(cloud.url("/api").c_str());
  coretest::EventLog log;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, nullptr));
  // Set before the first request so that the requests carry it; the "XX-Token:***" check below
  // relies on this token having been sent.
  client->updateToken("TOKEN-SECRET-5", 0);

  auto ignore = [](TextReply const&) {};
  // The account is not a secret and has to stay readable next to the masked password:
  // "account=u%40x&password=***" is expected below.
  ASSERT_TRUE(SendRequesetCommonHandler<TextReply>(client, UrlIndex::Login, EventType::Login,
                                                   "account=u%40x&password=PW-SECRET-1", ignore, true,
                                                   CONTENT_TYPE_FORM, 1));
  // Here the parameter travels in the URL. The expected "getoauthToken?code=*** " ends with the
  // blank that closes the URL in the request line, so the mask must stop there.
  ASSERT_TRUE(SendRequesetCommonHandler<TextReply>(client, UrlIndex::GetOauthToken, EventType::AccessToken,
                                                   "code=OAUTH-SECRET-2", ignore, false, CONTENT_TYPE_FORM, 2));
  // One secret value ends at "&" and the other at the end of the URL, which covers both ways a
  // query value can finish.
  std::string const presigned = cloud.url("/bucket/obj?X-Amz-Signature=SIG-SECRET-3&X-Amz-Credential=CRED-SECRET-4");
  // A request sent directly has no event type of its own, so the handler raises the event that
  // log.waitFor counts. It uses client through a reference, so client may be released only after
  // that event has arrived.
  auto* put = new FunctionHandler<TextReply>([&](int status, TextReply const&, CONTENT_TYPE_ID, IHeader*) {
    client->sendErrorEvent(EventType::UploadFile, status);
  });
  ASSERT_TRUE(client->SendRequest(presigned.c_str(), 3, "bytes", 5, put, CONTENT_TYPE_OCTET_STREAM, nullptr, 0, false));
  // Login, access token and upload give one event each. Waiting for all three means that the
  // exchanges have been answered before the clients are released and the records read.
  ASSERT_EQ(log.waitFor(3).size(), 3u);

  // A request the pool refuses is logged as an error line, without its query.
  standin::TestTaskPool refusing(1);
  refusing.refuse();
  // Shares the event log but runs on the refusing pool, so its request fails at once: SendRequest
  // returns false and nothing has to be waited for.
  auto* other = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, &refusing));
  std::string const refused = cloud.url("/api/x?code=ERR-SECRET-7");
  auto* dropped = new FunctionHandler<TextReply>([](int, TextReply const&, CONTENT_TYPE_ID, IHeader*) {});
  EXPECT_FALSE(other->SendRequest(refused.c_str(), 1, "", 0, dropped, CONTENT_TYPE_FORM, nullptr, 0, false));
  other->release();
  client->release();
  cloud_shutdownApi();
  cloud_setPrefix("");

  std::vector<std::string> secrets = {"PW-SECRET-1", "OAUTH-SECRET-2", "SIG-SECRET-3", "CRED-SECRET-4",
                                      "TOKEN-SECRET-5", "REPLY-SECRET-6", "ERR-SECRET-7", "REPLY-PW-8"};
  // Signatures are computed for each request and cannot be listed as literals, so they are taken
  // from what the server received. Requests without the header add nothing.
  for (auto const& request : cloud.requests())
    if (auto signature = request.header("XX-Signature")) secrets.push_back(*signature);

  std::vector<std::string> texts;
  {
    std::lock_guard lock(sinkMutex);
    texts = sinkRecords;
  }
  ASSERT_FALSE(texts.empty()) << "the trace reached the host";
  // Setting SHOW_TRACE in the environment prints the host's records for debugging. The log's
  // records are not in texts yet, so they are not printed.
  if (getenv("SHOW_TRACE")) for (auto const& t : texts) std::printf("[%s]\n", t.c_str());
  bool sawRequestLine = false, sawError = false;
  // Runs before the log's records are added, so a hit proves that the host itself received the
  // upload's request line. The "?" in the pattern shows that the query is kept and only its values
  // are masked.
  for (auto const& t : texts) sawRequestLine |= t.find("PUT /bucket/obj?") != std::string::npos;
  for (auto const& record : capture.records()) {
    // From here on texts holds both the host's and the log's records, so the checks below cover
    // the two together.
    texts.push_back(record.text);
    sawError |= record.text.find("SEND FAILED:[url:") != std::string::npos;
  }
  EXPECT_TRUE(sawRequestLine);
  EXPECT_TRUE(sawError);
  // Where each credential went out or came back, the trace holds its masked form: a trace that
  // never carried them would pass the checks below as well.
  auto const traced = [&](std::string_view part) {
    // The part has to lie within a single record; text split over two records is not found.
    return std::any_of(texts.begin(), texts.end(), [&](std::string const& t) { return t.find(part) != std::string::npos; });
  };
  for (char const* line : {"account=u%40x&password=***", "getoauthToken?code=*** ", "X-Amz-Signature=***&",
                           "X-Amz-Credential=*** ", "XX-Token:***", "XX-Signature:***", R"("token":"***")",
                           R"("password":"***")", "field=data"})
    EXPECT_TRUE(traced(line)) << "no record holds " << line;
  for (auto const& text : texts)
    for (auto const& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text;
}

// A model file's nonces are credentials, and so is a member whose name is written with escapes,
// as the JSON reader fills it; the request's own nonce header is not one and stays readable.
TEST(TraceMasking, NoncesAndEscapedNamesOfAReplyAreMasked) {
  standin::StandInCloud cloud;
  standin::Reply model;
  model.contentType = "application/json";
  model.body = R"({"code":2,"msg":"no","data":{"md5":"m","thumbnail_nonce":"NONCE-SECRET-1",)"
               R"("sliceparse_nonce":"NONCE-SECRET-2","sessionToke\u006e":"ESCAPED-SECRET-3",)"
               R"("\u0074oken":"ESCAPED-SECRET-4","\ud83d\ude00_nonce":"ESCAPED-SECRET-5"}})";
  cloud.route("*", "/api/work/index/getModelFileInfo", model);

  { std::lock_guard lock(sinkMutex); sinkRecords.clear(); }
  cloud_setupApi(&sink, 1);
  cloud_setPrefix(cloud.url("/api").c_str());
  coretest::EventLog log;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, nullptr));
  client->updateToken("TOKEN-SECRET-6", 0);
  ASSERT_TRUE(SendRequesetCommonHandler<TextReply>(client, UrlIndex::GetModelFileInfo, EventType::ModelInfo, "id=7",
                                                   [](TextReply const&) {}, true, CONTENT_TYPE_FORM, 1));
  ASSERT_EQ(log.waitFor(1).size(), 1u);
  client->release();
  cloud_shutdownApi();
  cloud_setPrefix("");

  std::vector<std::string> texts;
  {
    std::lock_guard lock(sinkMutex);
    // The swap takes the records and leaves the shared vector empty in one step under the lock.
    texts.swap(sinkRecords);
  }
  auto const traced = [&](std::string_view part) {
    return std::any_of(texts.begin(), texts.end(), [&](std::string const& t) { return t.find(part) != std::string::npos; });
  };
  auto const requests = cloud.requestsTo("/api/work/index/getModelFileInfo");
  ASSERT_EQ(requests.size(), 1u);
  // The nonce differs from request to request, so the expected trace text is built from the header
  // the server received.
  auto const nonce = requests[0].header("XX-Nonce");
  ASSERT_TRUE(nonce);
  EXPECT_TRUE(traced("XX-Nonce:" + *nonce));
  // Masking replaces the value alone: the names are expected with their escapes exactly as the
  // reply wrote them.
  for (char const* part : {R"("thumbnail_nonce":"***")", R"("sliceparse_nonce":"***")",
                           R"("sessionToke\u006e":"***")", R"("\u0074oken":"***")", R"(_nonce":"***")"})
    EXPECT_TRUE(traced(part)) << "no record holds " << part;
  // The secrets are given without their final number, so "NONCE-SECRET" catches both
  // NONCE-SECRET-1 and NONCE-SECRET-2.
  for (auto const& text : texts)
    for (char const* secret : {"NONCE-SECRET", "ESCAPED-SECRET", "TOKEN-SECRET"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text;
}

// A session cookie is a credential both ways, and a reply whose URLs write "/" as "\/" keeps
// each secret value masked to its end.
TEST(TraceMasking, CookiesAndEscapedValuesOfAnExchangeAreMasked) {
  standin::StandInCloud cloud;
  standin::Reply reply;
  reply.contentType = "application/json";
  reply.headers = {{"Set-Cookie", "sid=COOKIE-SECRET-1; Path=/; HttpOnly"}};
  // Each secret follows a "\/" inside its value. A mask that ended at the backslash would let
  // "SIG-SECRET-2" through, so it has to run on to the "&".
  reply.body = R"({"code":2,"msg":"no","data":{"url":"https:\/\/h\/p?X-Amz-Signature=ab\/SIG-SECRET-2)"
               R"(&token=cd\/TOKEN-SECRET-3&id=4"}})";
  cloud.route("*", "/api/portal/index/reason", reply);

  { std::lock_guard lock(sinkMutex); sinkRecords.clear(); }
  cloud_setupApi(&sink, 1);
  cloud_setPrefix(cloud.url("/api").c_str());
  coretest::EventLog log;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, nullptr));
  IHeader* headers = cloud_newHeader();
  headers->append("Cookie", "sid=COOKIE-SECRET-4; lang=en");
  auto* handler = new FunctionHandler<TextReply>([&](int status, TextReply const&, CONTENT_TYPE_ID, IHeader*) {
    client->sendErrorEvent(EventType::Reasons, status);
  });
  ASSERT_TRUE(client->SendRequest(UrlIndex::Reason, 2, "", 0, handler, CONTENT_TYPE_FORM, headers, 0, false));
  // Released as soon as the request is handed over, possibly before it is sent. The Cookie check
  // below shows that the header still reaches the server.
  headers->release();
  ASSERT_EQ(log.waitFor(1).size(), 1u);
  client->release();
  cloud_shutdownApi();
  cloud_setPrefix("");

  auto const requests = cloud.requestsTo("/api/portal/index/reason");
  ASSERT_EQ(requests.size(), 1u);
  // Masking concerns the trace alone: the server must receive the cookie unchanged.
  ASSERT_EQ(requests[0].header("Cookie").value_or(""), "sid=COOKIE-SECRET-4; lang=en");
  std::vector<std::string> texts;
  {
    std::lock_guard lock(sinkMutex);
    texts.swap(sinkRecords);
  }
  auto const traced = [&](std::string_view part) {
    return std::any_of(texts.begin(), texts.end(), [&](std::string const& t) { return t.find(part) != std::string::npos; });
  };
  // A cookie header is masked as a whole, harmless pairs such as "lang=en" included, whereas in a
  // URL the mask stops at each "&" and "id=4" stays readable.
  for (char const* part : {"Cookie: ***", "Set-Cookie: ***", R"(h\/p?X-Amz-Signature=***&token=***&id=4")"})
    EXPECT_TRUE(traced(part)) << "no record holds " << part;
  for (auto const& text : texts)
    for (char const* secret : {"COOKIE-SECRET", "SIG-SECRET", "TOKEN-SECRET"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text;
}

}  // namespace

namespace {

TEST(TraceMasking, TracingWithoutALogSinkLeavesRequestsAlone) {
  standin::StandInCloud cloud;
  standin::Reply reply;
  reply.contentType = "application/json";
  reply.body = R"({"code":2,"msg":"no","data":""})";
  cloud.route("*", "/api/portal/index/reason", reply);
  // Trace options are on but there is no sink to call, so the request has to complete as usual
  // without one.
  cloud_setupApi(nullptr, 1 | 2 | 8);
  cloud_setPrefix(cloud.url("/api").c_str());
  coretest::EventLog log;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, nullptr));
  ASSERT_TRUE(SendRequesetCommonHandler<TextReply>(client, UrlIndex::Reason, EventType::Reasons, "", [](TextReply const&) {},
                                                   false, CONTENT_TYPE_FORM, 2));
  auto const events = log.waitFor(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 0x08000002);
  auto const requests = cloud.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].header("Accept-Encoding"));  // option 8: no transfer compression
  client->release();
  cloud_setupApi(nullptr, 0);
  cloud_setPrefix("");
}

// libcurl may hand a new exchange a handle at the address of the last one on this thread: the
// end of that exchange's body, left inside a secret value, must not hide the new body's start.
TEST(TraceMasking, ANewRequestOnAReusedHandleStartsUnmasked) {
  cloud_setupApi(&sink, 1);
  { std::lock_guard lock(sinkMutex); sinkRecords.clear(); }
  // The trace function gets the address of this int as its handle. Using one address for all four
  // records imitates a handle that is reused.
  int handle = 0;
  auto record = [&](int type, std::string text) { skyrest::httptrace(&handle, type, text.data(), text.size(), nullptr); };
  record(2, "POST /a HTTP/1.1\r\nHost: h\r\n\r\n");
  // With no "&" after the value, the body ends while the masking is still within a secret.
  record(4, "user=u&verification_code=SECRET-7");  // ends inside the secret value
  record(2, "POST /b HTTP/1.1\r\nHost: h\r\n\r\n");
  // If that state were carried over, "user_name=bob" would be masked up to the "&". The header
  // record before it has to reset the state.
  record(4, "user_name=bob&pass=SECRET-8");
  cloud_setupApi(nullptr, 0);
  std::vector<std::string> seen;
  { std::lock_guard lock(sinkMutex); seen.swap(sinkRecords); }
  // Each call gives exactly one record, which is why indexes 1 and 3 below are the two bodies.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], "user=u&verification_code=***");
  EXPECT_EQ(seen[3], "user_name=bob&pass=***");
}

}  // namespace
