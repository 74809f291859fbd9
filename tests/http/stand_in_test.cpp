// The stand-in cloud itself, as the tests of later layers rely on it: object storage, scripted
// sequences, prefix routes and its counters.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <common/md5.h>
#include <gtest/gtest.h>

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

}  // namespace
