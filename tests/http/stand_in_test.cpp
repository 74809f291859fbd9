// The stand-in cloud itself, as the tests of later layers rely on it: object storage, scripted
// sequences, prefix routes and its counters.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <common/md5.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

using standin::Reply;
using standin::StandInCloud;

namespace {

std::string quotedMd5(std::string const& bytes) {
  char digest[16];
  md5Sum(bytes.data(), bytes.size(), digest);
  std::string text = "\"";
  for (unsigned char b : digest) text += "0123456789abcdef"[b >> 4], text += "0123456789abcdef"[b & 15];
  return text + "\"";
}

std::string etagOf(Outcome const& o) {
  auto const it = o.headers.find("ETag");
  return it == o.headers.end() ? "" : it->second;
}

class StandIn : public ::testing::Test {
 protected:
  StandInCloud cloud;
};

TEST_F(StandIn, BucketStoresPutAndServesHeadAndGetWithEtag) {
  cloud.bucket("/bucket/");
  std::string const bytes(70000, 'b');
  HttpClient put;
  put.SetUrl(cloud.url("/bucket/a/file.gcode"), 10000);
  Outcome const stored = perform(put, HttpClient::PUT, bytes.data(), bytes.size());
  EXPECT_EQ(stored.result, 200);
  EXPECT_EQ(etagOf(stored), quotedMd5(bytes));
  EXPECT_EQ(cloud.object("/bucket/a/file.gcode"), bytes);

  Outcome const head = fetch(cloud.url("/bucket/a/file.gcode"), HttpClient::HEAD);
  EXPECT_EQ(head.result, 200);
  EXPECT_EQ(head.size, 0u);
  EXPECT_EQ(head.headers.find("Content-Length")->second, "70000");
  Outcome const get = fetch(cloud.url("/bucket/a/file.gcode"));
  EXPECT_EQ(get.body, bytes);
  EXPECT_EQ(etagOf(get), quotedMd5(bytes));
  EXPECT_EQ(fetch(cloud.url("/bucket/missing")).result, 404);
  EXPECT_EQ(fetch(cloud.url("/bucket/missing"), HttpClient::HEAD).result, 404);
}

TEST_F(StandIn, BucketEtagModes) {
  cloud.bucket("/none/", "none");
  cloud.bucket("/fixed/", "0123ABCD");
  cloud.putObject("/none/k", "x");
  cloud.putObject("/fixed/k", "x");
  EXPECT_EQ(etagOf(fetch(cloud.url("/none/k"))), "");
  EXPECT_EQ(etagOf(fetch(cloud.url("/fixed/k"))), "\"0123ABCD\"");
}

TEST_F(StandIn, SequenceRepeatsItsLastReplyAndPrefixRoutesMatch) {
  cloud.route("GET", "/seq", std::vector<Reply>{Reply{.status = 500}, Reply{.status = 200, .body = "ok"}});
  cloud.route("*", "/api/*", Reply{.status = 202});
  EXPECT_EQ(fetch(cloud.url("/seq")).result, 500);
  EXPECT_EQ(fetch(cloud.url("/seq")).result, 200);
  EXPECT_EQ(fetch(cloud.url("/seq?again=1")).result, 200);
  EXPECT_EQ(fetch(cloud.url("/api/v2/anything"), HttpClient::DELETE).result, 202);
  EXPECT_EQ(fetch(cloud.url("/elsewhere")).result, 404);
  EXPECT_EQ(cloud.requestsTo("/seq").size(), 3u);
  EXPECT_EQ(cloud.requests().size(), 5u);
}

TEST_F(StandIn, CountsConnectionsAndForgetsOnReset) {
  cloud.route("GET", "/c", Reply{});
  fetch(cloud.url("/c"));
  fetch(cloud.url("/c"));
  EXPECT_GE(cloud.stats().connections, 2);
  cloud.reset();
  EXPECT_EQ(cloud.stats().connections, 0);
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_EQ(fetch(cloud.url("/c")).result, 404);  // routes went too
}

// The hostile servers the transfer tests play: each answers as its option says.
TEST_F(StandIn, HostileRepliesAnswerAsTheySay) {
  cloud.route("GET", "/raw", Reply{.raw = "HTTP/1.1 203 Odd\r\nX-Raw: 1\r\n\r\nraw body"});
  Outcome const raw = fetch(cloud.url("/raw"));
  EXPECT_EQ(raw.result, 203);
  EXPECT_EQ(raw.body, "raw body");  // no length: the body ends with the connection
  EXPECT_EQ(raw.headers.count("X-Raw"), 1u);

  cloud.route("GET", "/open", Reply{.body = "until the end", .noLength = true});
  Outcome const open = fetch(cloud.url("/open"));
  EXPECT_EQ(open.body, "until the end");
  EXPECT_EQ(open.headers.count("Content-Length"), 0u);

  cloud.route("GET", "/gz", Reply{.body = std::string(100000, 'g'), .gzip = true});
  HttpClient plain;
  plain.DisableCompressions();  // libcurl neither asks for nor decodes an encoding
  plain.SetUrl(cloud.url("/gz"), 10000);
  Outcome const packed = perform(plain, HttpClient::GET);
  EXPECT_EQ(packed.headers.find("Content-Encoding")->second, "gzip");
  EXPECT_LT(packed.body.size(), 1000u);
  EXPECT_EQ(packed.body.substr(0, 2), "\x1f\x8b");

  cloud.route("GET", "/slow", Reply{.body = "abcdef", .trickleBytes = 20, .trickleMs = 100});
  auto const start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(cloud.url("/slow")).body, "abcdef");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));

  cloud.route("GET", "/endless", Reply{.repeatByte = 'e', .endless = true});
  HttpClient client;
  client.SetUrl(cloud.url("/endless"), 10000);
  auto release = client.SetProgress([](HttpClient::progress const& p) { return p.dlnow > (4 << 20) ? 1 : 0; }, false);
  Outcome const endless = perform(client, HttpClient::GET);
  release();
  EXPECT_EQ(endless.result, 42);  // still sending when the client gave up
  EXPECT_GT(endless.size, 4u << 20);
  EXPECT_EQ(endless.body.find_first_not_of('e'), std::string::npos);
}

}  // namespace
