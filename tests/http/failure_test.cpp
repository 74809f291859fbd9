// Exchanges that fail: each ends with its libcurl code, reported once to the callback.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <skyrest/http/reply_limits.h>

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using standin::Reply;
using standin::StandInCloud;

namespace {

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
  // The address has port 0, so bind lets the system pick a free port and getsockname reads back
  // which one. The socket is closed without ever listening, so a connection to that port is
  // refused.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  // The port is stored in network byte order. Port 8080 is 0x1F90, which a little-endian machine
  // would read as 0x901F, or 36895, without the conversion.
  return ntohs(address.sin_port);
}

class Failure : public ::testing::Test {
 protected:
  StandInCloud cloud;
};

TEST(FailureWithoutServer, ClosedPortGivesCouldntConnect) {
  Outcome const o = fetch("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
  // A failed exchange returns libcurl's code in the same int that otherwise holds the HTTP status,
  // here 7. These codes are below 100, so they do not collide with a status.
  EXPECT_EQ(o.result, CURLE_COULDNT_CONNECT);
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.status, CURLE_COULDNT_CONNECT);
  EXPECT_TRUE(o.headers.empty());
}

TEST(FailureWithoutServer, OtherProtocolsAreNotSpoken) {
  for (char const* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "dict://127.0.0.1/"}) {
    Outcome const o = fetch(url);
    EXPECT_EQ(o.result, CURLE_UNSUPPORTED_PROTOCOL) << url;
    // A file URL that was followed would put the contents of a local file here.
    EXPECT_EQ(o.body, "") << url;
  }
}

TEST_F(Failure, HttpErrorStatusIsAStatusWithoutProgressAnd22WithIt) {
  cloud.route("GET", "/missing", Reply{.status = 404, .body = "nope"});
  EXPECT_EQ(fetch(cloud.url("/missing")).result, 404);

  HttpClient client;
  client.SetUrl(cloud.url("/missing"), 10000);
  // This function never asks to stop; its presence alone changes how a 404 is reported. The
  // callback's status is then 22 as well, so the 404 can be read from neither number.
  auto release = client.SetProgress([](HttpClient::progress const&) { return 0; }, false);
  Outcome const o = perform(client, HttpClient::GET);
  release();
  EXPECT_EQ(o.result, CURLE_HTTP_RETURNED_ERROR);
  EXPECT_EQ(o.status, CURLE_HTTP_RETURNED_ERROR);
}

TEST_F(Failure, ProgressFunctionAsksToStop) {
  cloud.route("GET", "/slow", Reply{.repeatCount = 100000, .delayMs = 200});
  HttpClient client;
  client.SetUrl(cloud.url("/slow"), 10000);
  int reports = 0;
  // The counter is already 1 at the first report, so that report returns 1 and ends the transfer.
  // The delayed reply leaves time for a report to come.
  auto release = client.SetProgress([&](HttpClient::progress const&) { return ++reports > 0 ? 1 : 0; }, false);
  Outcome const o = perform(client, HttpClient::GET);
  release();
  EXPECT_EQ(o.result, CURLE_ABORTED_BY_CALLBACK);
  EXPECT_EQ(o.calls, 1);
}

TEST_F(Failure, ProgressFunctionThatThrowsStopsTheTransfer) {
  cloud.route("GET", "/slow", Reply{.repeatCount = 1000, .delayMs = 200});
  HttpClient client;
  client.SetUrl(cloud.url("/slow"), 10000);
  // The return type is spelled out because a body that only throws would be deduced as void. The
  // exception must not pass through libcurl's C code, so it ends as the same code as a request to
  // stop.
  auto release = client.SetProgress([](HttpClient::progress const&) -> int { throw std::runtime_error("host fault"); }, false);
  EXPECT_EQ(perform(client, HttpClient::GET).result, CURLE_ABORTED_BY_CALLBACK);
  release();
}

TEST_F(Failure, ReplyCutInMidBody) {
  // The connection ends 4000 bytes short of the 5000 the body has, which libcurl reports as a
  // partial file.
  cloud.route("GET", "/cut", Reply{.body = std::string(5000, 'c'), .cutAfter = 1000});
  Outcome const o = fetch(cloud.url("/cut"));
  EXPECT_EQ(o.result, CURLE_PARTIAL_FILE);
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.size, 1000u);  // what did arrive is handed on
}

TEST_F(Failure, GarbageInsteadOfAReply) {
  cloud.route("GET", "/garbage", Reply{.garbage = true});
  Outcome const o = fetch(cloud.url("/garbage"));
  EXPECT_NE(o.result, CURLE_OK);
  // Which code libcurl picks is left open. The range 1 to 99 rules out both -1 for an exchange
  // that never started and an HTTP status.
  EXPECT_GT(o.result, 0);
  EXPECT_LT(o.result, 100);
  EXPECT_EQ(o.calls, 1);
}

TEST_F(Failure, TimeLimitEndsASlowReply) {
  cloud.route("GET", "/late", Reply{.delayMs = 3000});
  // The limit of 300 ms is a tenth of the reply's delay, so the limit is reached first.
  Outcome const o = fetch(cloud.url("/late"), HttpClient::GET, {}, 300);
  EXPECT_EQ(o.result, CURLE_OPERATION_TIMEDOUT);
}

// A body kept in memory stays below 16 MiB. One that announces that much is refused before any
// of it is read; one that announces nothing, or sends without end, is cut when it reaches it.
// Either way the exchange ends with libcurl's code 63.
TEST_F(Failure, InMemoryBodyThatReachesTheCapIsRefusedWithCode63) {
  constexpr std::size_t cap = skyrest::http::kInMemoryReplyCap;
  struct Case {
    char const* name;
    Reply reply;
    int result;
    // An upper bound for refused replies, since the size of the pieces that arrive decides how
    // much was taken before the cut. For a result of 200 it is the exact size.
    std::size_t atMost;  // bytes handed on
  } const cases[] = {
      {"announced, one byte below", {.repeatCount = cap - 1}, 200, cap - 1},
      {"unannounced, one byte below", {.repeatCount = cap - 1, .noLength = true}, 200, cap - 1},
      {"announced at the cap", {.repeatCount = cap}, CURLE_FILESIZE_EXCEEDED, 0},
      {"announced far beyond", {.repeatCount = 4 * cap}, CURLE_FILESIZE_EXCEEDED, 0},
      {"unannounced at the cap", {.repeatCount = cap, .noLength = true}, CURLE_FILESIZE_EXCEEDED, cap - 1},
      {"without end", {.endless = true}, CURLE_FILESIZE_EXCEEDED, cap - 1},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    cloud.route("GET", "/body", c.reply);
    // A minute leaves room for bodies of almost 16 MiB. The endless reply has to be ended by the
    // cap; if the time limit ended it, the code would be a different one.
    Outcome const o = fetch(cloud.url("/body"), HttpClient::GET, {}, 60000);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.status, c.result);
    EXPECT_LE(o.size, c.atMost);
    EXPECT_EQ(o.body.size(), o.size);
    if (c.result == 200) EXPECT_EQ(o.size, c.atMost);
  }
}

// The cap is for bodies kept in memory: a body written to the caller's stream may be larger,
// and a HEAD reply may announce any size (a download asks for it first).
TEST_F(Failure, CapLeavesOutputStreamsAndHeadRepliesAlone) {
  constexpr std::size_t cap = skyrest::http::kInMemoryReplyCap;
  // The wildcard lets one route answer both the HEAD and the GET below. At one byte over the cap,
  // the same reply would be refused if its body were kept in memory.
  cloud.route("*", "/large", Reply{.repeatCount = cap + 1});
  HttpClient head;
  head.SetUrl(cloud.url("/large"), 60000);
  Outcome const announced = perform(head, HttpClient::HEAD);
  EXPECT_EQ(announced.result, 200);
  EXPECT_EQ(announced.headers.count("Content-Length"), 1u);

  HttpClient client;
  client.SetUrl(cloud.url("/large"), 60000);
  std::ostringstream stream;
  Outcome const o = perform(client, HttpClient::GET, nullptr, 0, &stream);
  EXPECT_EQ(o.result, 200);
  EXPECT_EQ(o.size, cap + 1);
  EXPECT_EQ(stream.str().size(), cap + 1);
}

TEST_F(Failure, OutputStreamThatCannotTakeTheBytesFailsTheExchange) {
  cloud.route("GET", "/f", Reply{.body = "some bytes"});
  HttpClient client;
  client.SetUrl(cloud.url("/f"), 10000);
  std::stringstream broken;
  // The stream has failed before the first byte arrives, so nothing is written and the size stays
  // 0.
  broken.setstate(std::ios::badbit);
  Outcome const o = perform(client, HttpClient::GET, nullptr, 0, &broken);
  EXPECT_EQ(o.result, CURLE_WRITE_ERROR);
  EXPECT_EQ(o.size, 0u);
}

TEST_F(Failure, FullDiskFailsTheExchangeEvenWhenTheStreamBufferedTheBytes) {
  cloud.route("GET", "/f", Reply{.body = "a few bytes that fit in the stream's buffer"});
  HttpClient client;
  client.SetUrl(cloud.url("/f"), 10000);
  // On Linux /dev/full opens normally, but writing to it fails as if the disk were full. The short
  // body fits in the stream's buffer, so the error appears only when the buffer is flushed, and
  // that has to happen before the result is settled.
  std::ofstream full("/dev/full", std::ios::binary);
  ASSERT_TRUE(full.is_open());
  EXPECT_EQ(perform(client, HttpClient::GET, nullptr, 0, &full).result, CURLE_WRITE_ERROR);
}

TEST_F(Failure, HeaderFieldsThatWouldBreakTheRequestAreRefused) {
  cloud.route("GET", "/h", Reply{});
  struct Case {
    // These are std::string because some cases hold a NUL. The length is passed for them: without
    // it, "1\0X" would end at the NUL and become a harmless "1".
    std::string name, value;
  } const cases[] = {
      {"X-A", "1\r\nX-Injected: 1"}, {"X-A", "1\nX-Injected: 1"}, {"X-A", std::string("1\0X", 3)},
      {"X-A\r\nX-Injected", "1"},     {std::string("X\0A", 3), "1"}, {"X-A", "1\r"},
  };
  for (auto const& c : cases) {
    HttpClient client;
    client.SetUrl(cloud.url("/h"), 10000);
    // The sound field shares a map with the bad one, to show that the map is refused as a whole
    // and not just from the bad field on.
    EXPECT_FALSE(client.SetHeader({{"X-Fine", "1"}, {c.name, c.value}}));
    // The request is still sent after the refusal, so the loop below has recorded requests to look
    // through.
    perform(client, HttpClient::GET);
  }
  // Nothing of a refused map was added, and no injected field arrived.
  for (auto const& r : cloud.requests()) {
    EXPECT_FALSE(r.header("X-Injected").has_value());
    EXPECT_FALSE(r.header("X-Fine").has_value());
  }
}

}  // namespace
