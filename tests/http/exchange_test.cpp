// What goes on the wire and what comes back, for exchanges that succeed.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <common/md5.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

using standin::Reply;
using standin::StandInCloud;

namespace {

// Compares the whole line as it was sent, so letter case and spacing count: "X-One:1" does not
// match a line "X-One: 1".
bool hasRawLine(standin::RecordedRequest const& r, std::string const& line) {
  return std::find(r.rawHeaders.begin(), r.rawHeaders.end(), line) != r.rawHeaders.end();
}

// GoogleTest builds a new fixture object for each TEST_F, so a test has its own cloud object and
// sets up the routes it needs. Tests that need no server are plain TESTs in the ExchangeSetup
// suite.
class Exchange : public ::testing::Test {
 protected:
  StandInCloud cloud;
};

TEST_F(Exchange, MethodTargetAndBodyReachTheServerAsGiven) {
  struct Case {
    HttpClient::Method method;
    char const* name;
    char const* body;
    char const* expectedBody;  // GET and HEAD never carry one
  } const cases[] = {
      {HttpClient::POST, "POST", "a=1&b=2", "a=1&b=2"},
      {HttpClient::PUT, "PUT", "{\"k\":1}", "{\"k\":1}"},
      {HttpClient::DELETE, "DELETE", "id=7", "id=7"},
      {HttpClient::GET, "GET", "ignored", ""},
      {HttpClient::HEAD, "HEAD", "ignored", ""},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    // The check below expects exactly one recorded request, so what earlier rounds left behind has
    // to go first. The route is set after the reset, not before it.
    cloud.reset();
    cloud.route("*", "/echo", Reply{.status = 200, .body = "ok"});
    HttpClient client;
    ASSERT_TRUE(client.SetUrl(cloud.url("/echo"), 10000));
    client.SetQuery("x=1");
    // GET and HEAD are handed a body pointer and a length too, so it is the client that has to
    // leave them out.
    Outcome const o = perform(client, c.method, c.body, std::strlen(c.body));
    EXPECT_EQ(o.result, 200);
    auto const seen = cloud.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.name);
    // The URL has no query of its own, so "x=1" is joined to it with a question mark.
    EXPECT_EQ(seen[0].target, "/echo?x=1");
    EXPECT_EQ(seen[0].body, c.expectedBody);
  }
}

TEST_F(Exchange, QueryJoinsAnExistingOneWithAnAmpersandUnescaped) {
  cloud.route("GET", "/q", Reply{});
  HttpClient client;
  client.SetUrl(cloud.url("/q?y=0"), 10000);
  // The text is already escaped. Escaping it again would turn "%20" into "%2520", and the
  // ampersand would no longer separate two parameters.
  client.SetQuery("a=b%20c&d");
  perform(client, HttpClient::GET);
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/q?y=0&a=b%20c&d");
}

TEST_F(Exchange, PostWithoutBodySendsAnEmptyOne) {
  cloud.route("POST", "/p", Reply{});
  HttpClient client;
  client.SetUrl(cloud.url("/p"), 10000);
  // A length with a null body must not make libcurl read the body from standard input.
  Outcome const o = perform(client, HttpClient::POST, nullptr, 100);
  EXPECT_EQ(o.result, 200);
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 1u);
  // The length of 100 passed above must not be announced either, or the server would wait for
  // bytes that never come.
  EXPECT_EQ(seen[0].header("Content-Length"), "0");
  EXPECT_EQ(seen[0].body, "");
}

TEST_F(Exchange, HeaderLinesAreSentAsNameColonValue) {
  cloud.route("GET", "/h", Reply{});
  HttpClient client;
  client.SetUrl(cloud.url("/h"), 10000);
  ASSERT_TRUE(client.SetHeader({{"X-One", "1"}, {"X-Two", "a b"}}));
  ASSERT_TRUE(client.SetHeader({{"X-One", "again"}, {"Accept", ""}}));  // accumulates
  perform(client, HttpClient::GET);
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 1u);
  // Raw lines are compared because the missing space after the colon is part of what is checked.
  // This first X-One must still be there beside the later "again": a repeated name adds a line and
  // replaces none.
  EXPECT_TRUE(hasRawLine(seen[0], "X-One:1"));
  EXPECT_TRUE(hasRawLine(seen[0], "X-Two:a b"));
  EXPECT_TRUE(hasRawLine(seen[0], "X-One:again"));
  // A name with an empty value suppresses the field libcurl would add itself.
  EXPECT_FALSE(seen[0].header("Accept").has_value());
}

TEST_F(Exchange, ReplyStatusBodyHeadersAndMd5ReachTheCallback) {
  cloud.route("GET", "/r", Reply{.status = 201, .contentType = "application/json; charset=UTF-8",
                                 .headers = {{"ETag", "\"e1\""}, {"X-Multi", "1"}, {"X-Multi", "2"}},
                                 .body = "{\"code\":1}"});
  HttpClient client;
  client.SetUrl(cloud.url("/r"), 10000);
  // The last argument asks for the MD5 digest. Headers are on by default, and with a null output
  // the body goes to the callback's stream.
  Outcome const o = perform(client, HttpClient::GET, nullptr, 0, nullptr, true);
  EXPECT_EQ(o.result, 201);
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.status, 201);
  EXPECT_EQ(o.body, "{\"code\":1}");
  EXPECT_EQ(o.size, 10u);
  ASSERT_NE(o.headers.find("etag"), o.headers.end());  // letter case does not matter
  EXPECT_EQ(o.headers.find("ETAG")->second, "\"e1\"");
  // A field the server sends twice stays in the map as two entries.
  EXPECT_EQ(o.headers.count("x-multi"), 2u);
  char digest[16];
  md5Sum("{\"code\":1}", 10, digest);
  std::string expected;
  // Each byte gives two upper-case digits, high half first, so 0x3F becomes "3F". The loop
  // variable is unsigned because a byte such as 0xA5 could be negative as a plain char, and the
  // shift would then give a negative index.
  for (unsigned char b : digest) expected += "0123456789ABCDEF"[b >> 4], expected += "0123456789ABCDEF"[b & 15];
  EXPECT_EQ(o.md5, expected);
}

TEST_F(Exchange, WithoutHeadersOrMd5TheCallbackGetsNeither) {
  cloud.route("GET", "/r", Reply{.headers = {{"ETag", "\"e1\""}}, .body = "x"});
  HttpClient client;
  client.SetUrl(cloud.url("/r"), 10000);
  // The two last arguments switch off the digest and the headers. The reply does carry an ETag, so
  // an empty map means the fields were held back, not that there were none.
  Outcome const o = perform(client, HttpClient::GET, nullptr, 0, nullptr, false, false);
  EXPECT_EQ(o.result, 200);
  EXPECT_TRUE(o.headers.empty());
  EXPECT_EQ(o.md5, "");
}

TEST_F(Exchange, WithAnOutputStreamTheBodyGoesThereAndIsCounted) {
  cloud.route("GET", "/big", Reply{.repeatCount = 300000, .repeatByte = 'q'});
  HttpClient client;
  client.SetUrl(cloud.url("/big"), 10000);
  std::stringstream out;
  Outcome const o = perform(client, HttpClient::GET, nullptr, 0, &out, true);
  EXPECT_EQ(o.result, 200);
  // The callback still runs, but its stream is empty because the bytes went to out. The size it
  // gets counts what was written there.
  EXPECT_EQ(o.body, "");
  EXPECT_EQ(o.size, 300000u);
  EXPECT_EQ(out.str(), std::string(300000, 'q'));
  // A digest is 16 bytes, so 32 hex digits. It is worked out even though the body is not kept in
  // memory.
  EXPECT_EQ(o.md5.size(), 32u);
}

TEST_F(Exchange, PausedTransferResumesAndCompletes) {
  cloud.route("GET", "/big", Reply{.repeatCount = 2000000, .repeatByte = 'p'});
  HttpClient client;
  client.SetUrl(cloud.url("/big"), 20000);
  bool paused = false, resumed = false;
  // The first report that comes in mid-body pauses the transfer and a later one resumes it, so
  // reports have to keep coming during the pause. If PAUSE is refused, paused stays false and the
  // next report in mid-body tries again. The lambda holds references to both flags, so they must
  // outlive the exchange.
  auto release = client.SetProgress([&](HttpClient::progress const& p) {
    // The total is 0 while the length is unknown, so this holds only when part of a body of known
    // length has arrived. The body is 2000000 bytes long to give a report the chance to fall
    // there.
    if (!paused && p.dlnow > 0 && p.dlnow < p.dltotal)
      paused = client.SetState(HttpClient::PAUSE);
    else if (paused && !resumed)
      resumed = client.SetState(HttpClient::RESUME);
    return 0;
  }, false);
  Outcome const o = perform(client, HttpClient::GET);
  release();
  EXPECT_TRUE(paused);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(o.result, 200);
  // The full count shows that no bytes were lost or delivered twice across the pause.
  EXPECT_EQ(o.size, 2000000u);
  EXPECT_FALSE(client.SetState(static_cast<HttpClient::State>(3)));
}

TEST_F(Exchange, EmptyReplyBody) {
  cloud.route("GET", "/empty", Reply{.status = 204});
  Outcome const o = fetch(cloud.url("/empty"));
  EXPECT_EQ(o.result, 204);
  EXPECT_EQ(o.size, 0u);
  EXPECT_EQ(o.body, "");
}

// The fields describe the body: after a followed redirect they are the final reply's.
TEST_F(Exchange, AFollowedRedirectReportsTheHeadersOfTheFinalReply) {
  cloud.route("GET", "/from", Reply{.status = 302, .contentType = "text/html",
                                    .headers = {{"Location", cloud.url("/to", standin::Listener::Https, "localhost")},
                                                {"X-Step", "redirect"}, {"X-Only-Redirect", "1"}}});
  cloud.route("GET", "/to", Reply{.contentType = "application/json", .headers = {{"X-Step", "final"}}, .body = "{}"});
  // Redirects are only followed to https, so this one starts there too.
  standin::trustTestCa(cloud.caFile());
  Outcome const o = fetch(cloud.url("/from", standin::Listener::Https, "localhost"));
  EXPECT_EQ(o.result, 200);
  EXPECT_EQ(o.body, "{}");
  // Both replies carry X-Step, so fields merely added up over the redirect would give a count of
  // 2.
  EXPECT_EQ(o.headers.count("X-Step"), 1u);
  ASSERT_NE(o.headers.find("X-Step"), o.headers.end());
  EXPECT_EQ(o.headers.find("X-Step")->second, "final");
  // Replacing fields by name would not be enough: this one is absent from the final reply and
  // would survive from the redirect.
  EXPECT_EQ(o.headers.count("X-Only-Redirect"), 0u);
  ASSERT_EQ(o.headers.count("Content-Type"), 1u);
  EXPECT_EQ(o.headers.find("Content-Type")->second, "application/json");
}

TEST(ExchangeSetup, MethodOutsideTheTableFailsWithoutCallingBack) {
  // The valid methods are 1 to 5, so 0 and 6 lie just outside on either side, and -1 covers a
  // negative index.
  for (int method : {0, 6, -1}) {
    HttpClient client;
    // The URL is well formed, so the method alone is at fault. An attempt to connect would show up
    // as a libcurl code and one call of the callback, not as -1 and none.
    client.SetUrl("http://127.0.0.1:1/", 1000);
    Outcome const o = perform(client, static_cast<HttpClient::Method>(method));
    EXPECT_EQ(o.result, -1) << method;
    EXPECT_EQ(o.calls, 0) << method;
  }
}

TEST_F(Exchange, CallbackThatThrowsDoesNotUnwindOutOfRequest) {
  cloud.route("GET", "/t", Reply{.body = "x"});
  HttpClient client;
  client.SetUrl(cloud.url("/t"), 10000);
  // Starts at 0 so that the -1 checked below can only have come from Request. The server's answer
  // itself is a plain success; the exception alone turns it into a failure.
  int result = 0;
  EXPECT_NO_THROW(result = client.Request(
                      [](int, std::istream&, unsigned long, HeaderMap const&, std::string const&) {
                        throw std::runtime_error("host fault");
                      },
                      HttpClient::GET, true, nullptr, 0, nullptr, false));
  EXPECT_EQ(result, -1);
}

TEST(ExchangeSetup, RequestWithoutUrlFailsWithoutCallingBack) {
  HttpClient client;
  Outcome const o = perform(client, HttpClient::GET);
  // -1 marks an exchange that never started. It differs from libcurl's error codes, which are
  // positive and do reach the callback.
  EXPECT_EQ(o.result, -1);
  EXPECT_EQ(o.calls, 0);
}

TEST(ExchangeSetup, MethodNames) {
  struct Case {
    int method;
    char const* name;
  } const cases[] = {{0, ""}, {1, "POST"}, {2, "GET"}, {3, "PUT"}, {4, "DELETE"}, {5, "HEAD"}, {6, ""}, {-3, ""}, {1000, ""}};
  for (auto const& c : cases)
    EXPECT_STREQ(HttpClient::MethodName(static_cast<HttpClient::Method>(c.method)), c.name) << c.method;
}

}  // namespace
