// Encoded reply bodies: only gzip and deflate are asked for and undone, one layer at most, so a
// reply cannot make its decoder take more memory than a 32 KiB window.
#include "http/encoded_bodies.h"
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cstdio>
#include <string>

using standin::Reply;
using standin::StandInCloud;
using namespace encoded_bodies;

namespace {

Reply encoded(std::string body, standin::Fields fields) {
  return Reply{.headers = std::move(fields), .body = std::move(body)};
}

// The whole answer, the body in one chunk; fields holds the Transfer-Encoding line and any other.
Reply chunked(std::string const& fields, std::string const& body) {
  char size[16];
  std::snprintf(size, sizeof size, "%zx", body.size());
  return Reply{.raw = "HTTP/1.1 200 OK\r\n" + fields + "\r\n\r\n" + size + "\r\n" + body + "\r\n0\r\n\r\n"};
}

class Encoding : public ::testing::Test {
 protected:
  Outcome get(Reply const& reply, bool compression = true) {
    cloud.route("GET", "/e", reply);
    HttpClient client;
    if (!compression) client.DisableCompressions();
    client.SetUrl(cloud.url("/e"), 10000);
    return perform(client, HttpClient::GET);
  }

  StandInCloud cloud;
};

TEST_F(Encoding, OnlyGzipAndDeflateAreAskedFor) {
  cloud.route("GET", "/e", Reply{});
  fetch(cloud.url("/e"));
  auto const seen = cloud.requestsTo("/e");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("Accept-Encoding").value_or("(none)"), "gzip, deflate");
}

// libcurl would undo each encoding it knows here, asked for or not (a Transfer-Encoding even in an
// exchange that asks for no compression); the exchange ends before any of the body is decoded,
// with libcurl's own code for an encoding it cannot take.
TEST_F(Encoding, AnotherEncodingOrMoreThanOneIsRefused) {
  struct Case {
    char const* name;
    Reply reply;
    bool compression = true;
  } const cases[] = {
      {"zstd with a window of 128 MiB", encoded(kWideZstdFrame, {{"Content-Encoding", "zstd"}})},
      {"brotli", encoded(kBrotli, {{"Content-Encoding", "br"}})},
      {"a name libcurl does not know", encoded("abc", {{"Content-Encoding", "compress"}})},
      {"gzip twice in one field", encoded(kGzipTwice, {{"Content-Encoding", "gzip, gzip"}})},
      {"gzip in two fields", Reply{.headers = {{"Content-Encoding", "gzip"}}, .body = kGzipOnce, .gzip = true}},
      {"gzip and deflate", encoded(kGzipThenDeflate, {{"Content-Encoding", "GZIP ,deflate"}})},
      {"zstd as the transfer encoding", chunked("Transfer-Encoding: zstd, chunked", kWideZstdFrame)},
      {"zstd as the transfer encoding of an exchange that asks for none", chunked("Transfer-Encoding: zstd, chunked", kWideZstdFrame), false},
      {"gzip as content and as transfer encoding",
       Reply{.headers = {{"Transfer-Encoding", "gzip"}}, .body = kGzipOnce, .noLength = true, .gzip = true}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome const o = get(c.reply, c.compression);
    EXPECT_EQ(o.result, CURLE_BAD_CONTENT_ENCODING);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.status, CURLE_BAD_CONTENT_ENCODING);
    EXPECT_EQ(o.size, 0u);
    EXPECT_EQ(o.body, "");
  }
}

TEST_F(Encoding, OneLayerOfGzipOrDeflateIsUndoneAsBefore) {
  std::string const large(100000, 'g');
  struct Case {
    char const* name;
    Reply reply;
    std::string body;
  } const cases[] = {
      {"gzip", Reply{.body = large, .gzip = true}, large},
      {"gzip in capitals", encoded(kGzipOnce, {{"Content-Encoding", "GZIP"}}), "packed once"},
      {"x-gzip", encoded(kGzipOnce, {{"Content-Encoding", "x-gzip"}}), "packed once"},
      {"deflate", encoded(kDeflate, {{"Content-Encoding", "deflate"}}), "deflated body"},
      {"identity", encoded("as is", {{"Content-Encoding", "identity"}}), "as is"},
      {"gzip, sent in chunks", chunked("Content-Encoding: gzip\r\nTransfer-Encoding: chunked", kGzipOnce), "packed once"},
      {"gzip as the transfer encoding", chunked("Transfer-Encoding: gzip, chunked", kGzipOnce), "packed once"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome const o = get(c.reply);
    EXPECT_EQ(o.result, 200);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.body, c.body);
  }
}

// Without compression a Content-Encoding is not undone at all: the body arrives as it was sent,
// whatever it names.
TEST_F(Encoding, AnExchangeWithoutCompressionKeepsTheBytesAsSent) {
  for (std::string const name : {"zstd", "gzip, gzip", "br"}) {
    SCOPED_TRACE(name);
    Outcome const o = get(encoded(kWideZstdFrame, {{"Content-Encoding", name}}), false);
    EXPECT_EQ(o.result, 200);
    EXPECT_EQ(o.body, kWideZstdFrame);
  }
  auto const seen = cloud.requestsTo("/e");
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(seen[0].header("Accept-Encoding").has_value());
}

}  // namespace
