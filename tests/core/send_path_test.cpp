// The request road against the stand-in cloud: URL, default and signed headers, token,
// GET queries, the reply through the send templates into events with their code words.
#include "client_fixture.h"

#include <skyrest/detail/impl/send_helpers.h>

#include <openssl/evp.h>

#include <future>
#include <regex>
#include <tuple>

namespace {

using coretest::ClientTest;
using coretest::SeenEvent;
using TextReply = ResponseBase<std::string>;

// The server's own check: MD5 over A, T, V, B, N, A in upper-case hexadecimal.
std::string expectedSignature(std::string const& timestamp, std::string const& version, std::string const& nonce) {
  std::string const text = std::string(SKYREST_SIGN_A) + timestamp + version + SKYREST_SIGN_B + nonce + SKYREST_SIGN_A;
  // EVP_MAX_MD_SIZE has room for the largest digest OpenSSL makes. MD5 fills 16 bytes and sets
  // size to 16, so the loop below gives 32 characters.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  static char const digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned i = 0; i < size; ++i) {
    // High half first, then low: a byte 0xA7 becomes "A" and then "7". The bytes are unsigned, so
    // both halves stay within 0 to 15 and index the table directly.
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 15];
  }
  return hex;
}

// Recomputes the signature from the nonce and timestamp that were received, but with the version
// the caller expects, so a request signed over another version fails even if its header looks
// right. A failed ASSERT leaves only this helper; the calling test goes on.
void expectSignedBy(standin::RecordedRequest const& request, std::string const& version) {
  auto const nonce = request.header("XX-Nonce");
  auto const timestamp = request.header("XX-Timestamp");
  auto const signature = request.header("XX-Signature");
  // All three are optionals and are dereferenced below, so a missing header has to stop the helper
  // here.
  ASSERT_TRUE(nonce && timestamp && signature);
  // The nonce must be a random (version 4) UUID in lower case: the third group starts with 4 and
  // the fourth with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(*nonce, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << *nonce;
  auto const now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  // The timestamp is in milliseconds since the epoch. A difference of up to a minute in either
  // direction passes, which leaves room for slow runs but would catch a value sent in seconds.
  EXPECT_LT(std::llabs(now - std::stoll(*timestamp)), 60000) << *timestamp;
  EXPECT_EQ(*signature, expectedSignature(*timestamp, version, *nonce));
  EXPECT_EQ(request.header("XX-Version"), version);
}

// Sends through the template that only reports an event, always as EventType::Feedback whatever
// the endpoint. The values come back in the event when the call succeeds; a failed call drops
// them.
bool sendEvent(CloudClient* client, UrlIndex endpoint, std::string const& body, bool needToken = false,
               std::map<std::string, std::string> const& values = {}) {
  return SendRequesetOnlySendEvent<TextReply>(client, endpoint, EventType::Feedback, body, needToken, CONTENT_TYPE_FORM,
                                              values);
}

TEST_F(ClientTest, RequestsCarryDefaultAndSignedHeadersTheServerCanCheck) {
  replyJson("/api/portal/index/feedback", 1, "ok");
  ASSERT_TRUE(sendEvent(client, UrlIndex::Feedback, "content=x", false, {{"k", "v"}}));
  auto events = log.waitFor(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, 25);
  EXPECT_EQ(events[0].isError, 0);
  // The low part is the envelope's code, 1, and 0x20000000 is set above it. Success is told by
  // isError being 0, not by the code word being 0.
  EXPECT_EQ(events[0].code, 0x20000001);
  EXPECT_EQ(events[0].msg, "ok");
  EXPECT_EQ(events[0].values, (std::map<std::string, std::string>{{"k", "v"}}));

  auto requests = cloud.requestsTo("/api/portal/index/feedback");
  ASSERT_EQ(requests.size(), 1u);
  standin::RecordedRequest const& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "content=x");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.header("XX-Device-Type"), "pcf");
  EXPECT_EQ(request.header("XX-LANGUAGE"), "CN");
  EXPECT_EQ(request.header("XX-IS-CN"), "1");
  EXPECT_FALSE(request.header("XX-Token"));
  expectSignedBy(request, "V3.0.0");

  // The version header is part of what is signed; the settings of the client go out too.
  cloud_setVersionHeader("V7.1.2");
  cloud_setCNServer(false);
  client->setLanguage("EN");
  // Device names are put into lower case, so "PCF" goes out as "pcf", the same text as the
  // default.
  client->setDevice("PCF");
  client->updateToken("tok-1", 0);
  ASSERT_TRUE(sendEvent(client, UrlIndex::Feedback, "content=y", true));
  // The count covers the whole log, not just new events: the first request's event is number one,
  // this one number two.
  log.waitFor(2);
  requests = cloud.requestsTo("/api/portal/index/feedback");
  ASSERT_EQ(requests.size(), 2u);
  expectSignedBy(requests[1], "V7.1.2");
  EXPECT_EQ(requests[1].header("XX-IS-CN"), "0");
  EXPECT_EQ(requests[1].header("XX-LANGUAGE"), "EN");
  EXPECT_EQ(requests[1].header("XX-Device-Type"), "pcf");
  EXPECT_EQ(requests[1].header("XX-Token"), "tok-1");
  EXPECT_NE(requests[0].header("XX-Nonce"), requests[1].header("XX-Nonce"));
  EXPECT_NE(requests[0].header("XX-Signature"), requests[1].header("XX-Signature"));
  // The version and the CN setting are made through free functions that take no client, so they
  // are put back by hand before the test ends. The next test again expects requests signed with
  // V3.0.0.
  cloud_setVersionHeader("");
  cloud_setCNServer(true);
}

// Every request is signed, wherever it goes; the token goes with every request to the service
// while one is held, whether the call needs it or not, and never to another URL.
TEST_F(ClientTest, EveryRequestIsSignedAndTheTokenGoesToTheServiceOnly) {
  replyJson("*", 1);
  client->updateToken("tok-2", 0);
  // The token follows the URL, not needToken. The prefix has to end at a path boundary: "/api/..."
  // and "/api?x=1" belong to the service, "/apix/report" does not. The last case has a path under
  // /api but names the host as localhost, and that is enough to keep the token back.
  struct Case {
    std::string url;
    bool needToken;
    bool tokenExpected;
  } const cases[] = {
      {cloud.url("/api/portal/index/reason"), true, true},
      {cloud.url("/api/portal/index/reason"), false, true},
      {cloud.url("/api?x=1"), true, true},
      {cloud.url("/apix/report"), true, false},
      {cloud.url("/report"), false, false},
      {cloud.url("/api/report", standin::Listener::Http, "localhost"), true, false},
  };
  std::size_t sent = 0;
  for (Case const& c : cases) {
    // The handler is handed over with the call and not deleted by the test. Its body is empty
    // because the check is on what the server recorded, not on the reply.
    auto* handler = new FunctionHandler<TextReply>([](int, TextReply const&, CONTENT_TYPE_ID, IHeader*) {});
    ASSERT_TRUE(client->SendRequest(c.url.c_str(), 1, "b", 1, handler, CONTENT_TYPE_JSON, nullptr, 0, c.needToken));
    ++sent;
    // The empty handler gives nothing to wait on, so the recorded requests are polled, for about
    // two seconds at most (200 times 10 ms). Requests go out one at a time, which makes back() the
    // one of this case.
    for (int i = 0; i < 200 && cloud.requests().size() < sent; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto const requests = cloud.requests();
    ASSERT_EQ(requests.size(), sent) << c.url;
    expectSignedBy(requests.back(), "V3.0.0");
    EXPECT_EQ(requests.back().header("XX-Token").has_value(), c.tokenExpected) << c.url;
  }
  // Without a token held, nothing of the kind goes out.
  client->updateToken(nullptr, 0);
  auto* handler = new FunctionHandler<TextReply>([](int, TextReply const&, CONTENT_TYPE_ID, IHeader*) {});
  ASSERT_TRUE(client->SendRequest(cloud.url("/api/portal/index/reason").c_str(), 1, "b", 1, handler, CONTENT_TYPE_JSON,
                                  nullptr, 0, false));
  // Here sent has not been raised for the extra request, hence "<=": the loop ends once sent + 1
  // requests are there.
  for (int i = 0; i < 200 && cloud.requests().size() <= sent; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(cloud.requests().size(), sent + 1);
  EXPECT_FALSE(cloud.requests().back().header("XX-Token").has_value());
}

TEST_F(ClientTest, GetBodiesBecomeTheQueryALoneQuestionMarkIncluded) {
  replyJson("/api/v3/engine/getLatestVersion", 1);
  // Method 2 is GET and 1 is POST. For a GET an empty body and a null body differ: "" leaves a
  // bare "?" on the target, nullptr adds nothing. A POST leaves the target alone.
  struct Case {
    int method;
    char const* body;
    char const* target;
  } const cases[] = {
      {2, "", "/api/v3/engine/getLatestVersion?"},
      {2, nullptr, "/api/v3/engine/getLatestVersion"},
      {2, "id=5&x=1", "/api/v3/engine/getLatestVersion?id=5&x=1"},
      {1, "id=5", "/api/v3/engine/getLatestVersion"},
  };
  std::size_t sent = 0;
  for (Case const& c : cases) {
    // A std::string cannot be built from a null pointer, so this copy serves for the length and
    // the comparison only. The call gets c.body itself, or the null case would turn into the empty
    // one.
    std::string const body = c.body ? c.body : "";
    auto* handler = new FunctionHandler<TextReply>([](int, TextReply const&, CONTENT_TYPE_ID, IHeader*) {});
    ASSERT_TRUE(client->SendRequest(UrlIndex::EngineLatestVersion, c.method, c.body, body.size(), handler,
                                    CONTENT_TYPE_FORM, nullptr, 0, false));
    ++sent;
    for (int i = 0; i < 200 && cloud.requests().size() < sent; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto const requests = cloud.requests();
    ASSERT_EQ(requests.size(), sent);
    EXPECT_EQ(requests.back().target, c.target);
    EXPECT_EQ(requests.back().body, c.method == 2 ? "" : body);
  }
}

// A call that needs a token while none is held sends no request: it returns false, reports an
// error event and ends the login.
TEST_F(ClientTest, MissingTokenIsAnsweredOnTheCallingThreadBeforeTheCallReturns) {
  replyJson("*", 1);
  client->setLoginState(LoginState::LoggedIn);
  bool const sent = SendRequesetCommonHandler<TextReply>(
      client, UrlIndex::GetMultiColorBoxInfo, EventType::MultiColorBoxInfo, "id=1", [](TextReply const&) {}, true,
      CONTENT_TYPE_FORM, 1);
  EXPECT_FALSE(sent);
  // Reads the log without waiting. The event must already be there when the call returns, and the
  // thread id below shows that it was delivered on the caller's thread.
  auto const events = log.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, 20);
  EXPECT_EQ(events[0].isError, 1);
  // 0x2711 is 10001, the code the server itself uses for an invalid token in the next test, so a
  // host sees the same word in both cases.
  EXPECT_EQ(events[0].code, 0x20002711);
  EXPECT_EQ(events[0].thread, std::this_thread::get_id());
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(ClientTest, ServerCodeForAnInvalidTokenEndsTheLogin) {
  replyJson("/api/portal/index/reason", 10001, "token invalid");
  client->updateToken("tok", 3);
  client->setLoginState(LoginState::LoggedIn);
  ASSERT_TRUE(SendRequesetCommonHandler<TextReply>(client, UrlIndex::Reason, EventType::Reasons, "",
                                                   [](TextReply const&) {}, true, CONTENT_TYPE_FORM, 2));
  auto const events = log.waitFor(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 0x20002711);
  EXPECT_EQ(events[0].msg, "token invalid");
  // The test adds no wait between the event and these checks, so the token and the login state
  // have to be cleared by the time the event is logged.
  EXPECT_EQ(client->getToken(), nullptr);
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
}

// What each send template makes of real failures.
TEST_F(ClientTest, CodeWordsOfRealFailuresThroughEachTemplate) {
  // The values index Case::expected and the keys of byType, so their order must match the three
  // columns of the table.
  enum Template { Common, Custom, OnlyEvent };
  struct Case {
    char const* what;
    int status;       // reply status; 0 means a closed port
    int serverCode;   // envelope code of a 200 reply
    char const* contentType;
    // The low part is the HTTP status or the server's code in hexadecimal: 404 is 0x194, 50 is
    // 0x32, 150 is 0x96. Common puts 0x08000000 above the server codes 2 and 50 but 0x20000000
    // above 150; the other two templates use 0x20000000 for all three. JSON labelled as HTML is
    // not read as an envelope, so its server code 1 shows up as 0.
    int expected[3];  // code word by template
  } const cases[] = {
      {"closed port", 0, 0, "", {0x08000007, 0x08000007, 0x08000007}},
      {"404", 404, 0, "text/html", {0x20000194, 0x20000194, 0x20000194}},
      {"500", 500, 0, "text/html", {0x200001F4, 0x200001F4, 0x200001F4}},
      {"server code 50", 200, 50, "application/json", {0x08000032, 0x20000032, 0x20000032}},
      {"server code 150", 200, 150, "application/json", {0x20000096, 0x20000096, 0x20000096}},
      {"server code 2", 200, 2, "application/json", {0x08000002, 0x20000002, 0x20000002}},
      {"JSON labelled as HTML", 200, 1, "text/html; charset=UTF-8", {0x08000000, 0x20000000, 0x20000000}},
  };
  int closedPort = 0;
  {
    standin::StandInCloud other;
    closedPort = other.port();
  }
  std::size_t expectedEvents = 0;
  for (Case const& c : cases) {
    if (c.status == 0) {
      cloud_setPrefix(("http://127.0.0.1:" + std::to_string(closedPort) + "/api").c_str());
    } else {
      cloud_setPrefix(cloud.url("/api").c_str());
      standin::Reply reply;
      reply.status = c.status;
      reply.contentType = c.contentType;
      reply.body = jsonReply(c.serverCode, "m");
      cloud.route("*", "/api/portal/index/reason", reply);
    }
    ASSERT_TRUE(SendRequesetCommonHandler<TextReply>(client, UrlIndex::Reason, EventType::Reasons, "x=1",
                                                     [](TextReply const&) {}, false, CONTENT_TYPE_FORM, 1));
    ASSERT_TRUE(SendRequesetOnlySendEventCustom<TextReply>(
        client, UrlIndex::Reason, EventType::Feedback, "x=1", false, CONTENT_TYPE_FORM,
        [](TextReply const&, std::unique_ptr<CloudEvent>& event) { event->SetValue("filled", "1"); }));
    ASSERT_TRUE(sendEvent(client, UrlIndex::Reason, "x=1", false, {{"v", "1"}}));
    expectedEvents += 3;
    // The three calls may finish in any order, but every earlier case has been waited for in full,
    // so the last three events are the ones of this case.
    auto const events = log.waitFor(expectedEvents);
    ASSERT_EQ(events.size(), expectedEvents) << c.what;
    std::map<int, SeenEvent> byType;  // Reasons: Common; Feedback: Custom (has "filled") or OnlyEvent
    for (std::size_t i = expectedEvents - 3; i < expectedEvents; ++i) {
      SeenEvent const& e = events[i];
      // Custom and OnlyEvent both report Feedback, and the "filled" value tells them apart. This
      // relies on the Custom callback running for failed calls too, as every case here is a
      // failure.
      int const which = e.type == 37 ? Common : (e.values.count("filled") ? Custom : OnlyEvent);
      byType[which] = e;
    }
    // Two events sorted under the same template would overwrite each other and leave fewer than
    // three entries.
    ASSERT_EQ(byType.size(), 3u) << c.what;
    for (int t : {Common, Custom, OnlyEvent}) {
      EXPECT_EQ(byType[t].code, c.expected[t]) << c.what << " template " << t;
      EXPECT_EQ(byType[t].isError, 1) << c.what << " template " << t;
    }
    EXPECT_TRUE(byType[OnlyEvent].values.empty()) << "a failed call carries no values: " << c.what;
    if (c.status == 404) EXPECT_EQ(byType[Common].msg, "Not Found");
    // The server's message survives only where the envelope was read. The case labelled as HTML is
    // the one with status 200 and server code 1, and is left out.
    if (c.status == 200 && c.serverCode != 1) EXPECT_EQ(byType[Common].msg, "m");
  }
}

TEST_F(ClientTest, HostHeadersGoOutOncePerValueAndUnsafeOnesAreLeftOut) {
  replyJson("*", 1);
  IHeader* headers = cloud_newHeader();
  headers->append("X-A", "1");
  headers->append("X-A", "2");
  headers->append("X-B", "3");
  // Written out as it stands, this value would end its line and start a header of its own. The
  // whole entry must be dropped, not just cut at the break, so the loop below looks for both
  // names.
  headers->append("X-Bad", "v\r\nX-Injected: 1");
  auto* handler = new FunctionHandler<TextReply>([](int, TextReply const&, CONTENT_TYPE_ID, IHeader*) {});
  ASSERT_TRUE(client->SendRequest(UrlIndex::Reason, 1, "a", 1, handler, CONTENT_TYPE_FORM, headers, 0, false));
  headers->release();  // read during the call only
  for (int i = 0; i < 200 && cloud.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto const requests = cloud.requests();
  ASSERT_EQ(requests.size(), 1u);
  // A vector, not a set or a map, so that a lost or doubled value and a changed order would all
  // show.
  std::vector<std::string> a;
  int b = 0;
  for (auto const& [name, value] : requests[0].headers) {
    if (name == "X-A") a.push_back(value);
    if (name == "X-B") ++b;
    EXPECT_NE(name, "X-Injected");
    EXPECT_NE(name, "X-Bad");
  }
  EXPECT_EQ(a, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(b, 1);
}

// What the completion of a GET to the reasons endpoint was given: status, content type, the
// reply's "X-Trace" field and the envelope's data. A status of -2: no answer in time.
std::tuple<int, int, std::string, std::string> completionOfAReasonRequest(CloudClient* client) {
  // Shared with the handler because the wait below can give up first: a reply that arrives later
  // still finds a live promise to set.
  auto seen = std::make_shared<std::promise<std::tuple<int, int, std::string, std::string>>>();
  auto* handler = new FunctionHandler<TextReply>(
      [seen](int status, TextReply const& r, CONTENT_TYPE_ID type, IHeader* headers) {
        seen->set_value({status, type, headers ? headers->serialize("X-Trace") : "", r.data});
      });
  auto future = seen->get_future();
  // If the call returns false, the wait is skipped and -2 is returned at once.
  if (!client->SendRequest(UrlIndex::Reason, 2, nullptr, 0, handler, CONTENT_TYPE_FORM, nullptr, 0, false) ||
      future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    return {-2, 0, "", ""};
  return future.get();
}

TEST_F(ClientTest, ReplyHeadersAndContentTypeReachTheCompletion) {
  standin::Reply reply;
  reply.contentType = "application/json";
  reply.headers = {{"X-Trace", "t1"}};
  reply.body = jsonReply(1, "ok");
  cloud.route("*", "/api/portal/index/reason", reply);
  auto const [status, type, trace, data] = completionOfAReasonRequest(client);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(type, CONTENT_TYPE_JSON);
  EXPECT_EQ(trace, "t1");
  EXPECT_EQ(data, "d");
}

// The reply the body came from decides how it is read: behind a followed redirect, the final
// reply's JSON is decoded and the completion sees that reply's fields, not the redirect's.
TEST_F(ClientTest, AJsonReplyBehindARedirectIsDecoded) {
  standin::trustTestCa(cloud.caFile());  // redirects are followed to https only
  // The prefix uses the name localhost on the https listener, and the redirect's Location does the
  // same, so both hops are checked against the test CA.
  cloud_setPrefix(cloud.url("/api", standin::Listener::Https, "localhost").c_str());
  standin::Reply redirect;
  redirect.status = 302;
  redirect.contentType = "text/html";
  // Both replies carry X-Trace with different values, so the result shows which of them the
  // completion was given. The content type differs as well: taking the redirect's text/html would
  // leave the final JSON undecoded.
  redirect.headers = {{"Location", cloud.url("/moved", standin::Listener::Https, "localhost")}, {"X-Trace", "redirect"}};
  cloud.route("*", "/api/portal/index/reason", redirect);
  standin::Reply moved = standin::jsonReply(jsonReply(1, "ok"));
  moved.headers = {{"X-Trace", "final"}};
  cloud.route("*", "/moved", moved);
  auto const [status, type, trace, data] = completionOfAReasonRequest(client);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(type, CONTENT_TYPE_JSON);
  EXPECT_EQ(trace, "final");
  EXPECT_EQ(data, "d");
  EXPECT_EQ(cloud.requestsTo("/moved").size(), 1u);
}

TEST_F(ClientTest, RequestsThatCannotBeSetUpAnswerWithAnEventNotACrash) {
  // A number outside the endpoint table.
  EXPECT_FALSE(SendRequesetCommonHandler<TextReply>(client, static_cast<UrlIndex>(99), EventType::Reasons, "",
                                                    [](TextReply const&) {}, false, CONTENT_TYPE_FORM, 1));
  // A null URL in the URL form.
  auto* handler = new FunctionHandler<TextReply>([this](int status, TextReply const&, CONTENT_TYPE_ID, IHeader*) {
    // Turns the completion into an event, so the second entry in the log proves that the handler
    // ran although SendRequest returned false. Both events are read without waiting.
    client->sendErrorEvent(EventType::ClientReport, status);
  });
  EXPECT_FALSE(client->SendRequest(static_cast<char const*>(nullptr), 1, nullptr, 0, handler, CONTENT_TYPE_JSON,
                                   nullptr, 0, false));
  auto const events = log.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, 37);
  EXPECT_EQ(events[0].code, 0x0BFFFFFF);
  EXPECT_EQ(events[1].type, 41);
  EXPECT_EQ(events[1].code, 0x0BFFFFFF);
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(ClientTest, SettingsWithLineBreaksAreRefused) {
  client->updateToken("good", 0);
  // A refused token leaves the one already held in place; it does not clear it.
  client->updateToken("bad\r\nX-Evil: 1", 0);
  EXPECT_STREQ(client->getToken(), "good");
  // A length of 0 takes the whole string, as with "good" above. Any other length is an upper
  // limit: 8 still stops at the terminator after "with", and 3 cuts "abcdef" to "abc".
  client->updateToken("with\0nul", 8);
  EXPECT_STREQ(client->getToken(), "with");  // never past the terminator
  client->updateToken("abcdef", 3);
  EXPECT_STREQ(client->getToken(), "abc");
  client->updateToken(nullptr, 0);
  EXPECT_EQ(client->getToken(), nullptr);

  client->setLanguage("EN\n");
  client->setDevice("pc\rX");
  client->setLanguage(nullptr);
  client->setDevice(nullptr);
  client->setPCID(nullptr);
  // Neither the value with a carriage return nor the null pointer has changed the device, which is
  // still the default.
  EXPECT_STREQ(client->device(), "pcf");
  client->setDevice("\xC3\x84PC");  // bytes above 127 are left as they are
  EXPECT_STREQ(client->device(), "\xC3\x84pc");
  // 36 characters is the length of a UUID as text, 32 digits and 4 hyphens; the null passed to
  // setPCID has not emptied it.
  EXPECT_EQ(std::string(client->pcid()).size(), 36u);
}

TEST(ClientObject, NewClientIsLoggedOutWithNoEventAndEventsCanExpireTheToken) {
  // Declared before the client is made and therefore still alive when the client, which reports to
  // it, is released at the end.
  coretest::EventLog log;
  auto* client = dynamic_cast<CloudClient*>(cloud_newCloudClient(&log, nullptr));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_EQ(client->event(), EventType::None);
  EXPECT_EQ(cloud_newCloudClient(nullptr, nullptr), nullptr);

  // The words share the low part 0x2711 (10001) and differ only in the bits above it, so the token
  // must expire whatever those bits are. Token and login are set anew in each pass because the
  // pass before has cleared them.
  for (int word : {0x20002711, 0x08002711, 0x00002711, 0x7C002711}) {
    client->updateToken("t", 0);
    client->setLoginState(LoginState::LoggedIn);
    std::unique_ptr<CloudEvent> event(client->mkEvent(0, EventType::Reasons, word, "x"));
    // The event is only lent to the handler; the unique_ptr still owns it and frees it at the end
    // of the pass.
    client->sendEventToHandler(event.get());
    EXPECT_EQ(client->getToken(), nullptr) << std::hex << word;
    EXPECT_EQ(client->loginState(), LoginState::LoggedOut) << std::hex << word;
  }
  client->updateToken("t", 0);
  client->setLoginState(LoginState::LoggedIn);
  // 0x2712 is 10002, one past the code for an invalid token, and must leave both the token and the
  // login as they are.
  std::unique_ptr<CloudEvent> other(client->mkEvent(1, EventType::Reasons, 0x20002712, "x"));
  client->sendEventToHandler(other.get());
  EXPECT_STREQ(client->getToken(), "t");
  EXPECT_EQ(client->loginState(), LoginState::LoggedIn);
  client->release();
}

}  // namespace
