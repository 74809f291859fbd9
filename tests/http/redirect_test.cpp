// Redirects are followed to https only, and credentials stay with the host they were meant for.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

using standin::Listener;
using standin::Reply;
using standin::StandInCloud;

namespace {

class Redirect : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::trustTestCa(cloud.caFile());
    cloud.route("*", "/landing", Reply{.body = "landed"});
  }
  void redirectTo(std::string const& target) {
    cloud.route("*", "/start", Reply{.status = 302, .headers = {{"Location", target}}});
  }
  std::string start() const { return cloud.url("/start", Listener::Https, "localhost"); }

  StandInCloud cloud;
};

HeaderMap const credentials{{"XX-Token", "secret-token"}, {"XX-Signature", "ABCDEF"}, {"XX-Version", "V3.0.0"}};

TEST_F(Redirect, SameHostOverHttpsIsFollowedWithTheFields) {
  redirectTo(cloud.url("/landing", Listener::Https, "localhost"));
  Outcome const o = fetch(start(), HttpClient::GET, credentials);
  EXPECT_EQ(o.result, 200);
  EXPECT_EQ(o.body, "landed");
  auto const landed = cloud.requestsTo("/landing");
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_EQ(landed[0].header("XX-Token"), "secret-token");
}

TEST_F(Redirect, AnotherHostNeverSeesTheCredentials) {
  redirectTo(cloud.url("/landing", Listener::Https, "127.0.0.1"));
  for (auto const& [name, value] : credentials) {
    SCOPED_TRACE(name);
    cloud.reset();
    cloud.route("*", "/landing", Reply{.body = "landed"});
    redirectTo(cloud.url("/landing", Listener::Https, "127.0.0.1"));
    Outcome const o = fetch(start(), HttpClient::GET, {{name, value}});
    bool const credential = name != "XX-Version";
    auto const landed = cloud.requestsTo("/landing");
    if (credential) {
      EXPECT_NE(o.result, 200);
      EXPECT_TRUE(landed.empty());
    } else {
      // Fields that are no credential do not stop a redirect.
      EXPECT_EQ(o.result, 200);
      EXPECT_EQ(landed.size(), 1u);
    }
  }
}

TEST_F(Redirect, CredentialsGoToTheHostOfAUrlWithoutScheme) {
  cloud.route("GET", "/plainname", Reply{.body = "here"});
  std::string const url = "127.0.0.1:" + std::to_string(cloud.port()) + "/plainname";
  Outcome const o = fetch(url, HttpClient::GET, credentials);
  EXPECT_EQ(o.result, 200);
  EXPECT_EQ(cloud.requestsTo("/plainname").at(0).header("XX-Token"), "secret-token");
}

TEST_F(Redirect, AnotherHostIsFollowedForARequestWithoutCredentials) {
  redirectTo(cloud.url("/landing", Listener::Https, "127.0.0.1"));
  Outcome const o = fetch(start(), HttpClient::GET, {{"Accept", "*/*"}});
  EXPECT_EQ(o.result, 200);
  EXPECT_EQ(o.body, "landed");
}

TEST_F(Redirect, PlainHttpIsNeverARedirectTarget) {
  redirectTo(cloud.url("/landing", Listener::Http, "localhost"));
  Outcome const o = fetch(start(), HttpClient::GET, credentials);
  EXPECT_NE(o.result, 200);
  EXPECT_TRUE(cloud.requestsTo("/landing").empty());
}

TEST_F(Redirect, PlainHttpToItselfIsNotFollowedEither) {
  cloud.route("*", "/plain", Reply{.status = 301, .headers = {{"Location", cloud.url("/landing")}}});
  Outcome const o = fetch(cloud.url("/plain"), HttpClient::GET, credentials);
  EXPECT_NE(o.result, 200);
  EXPECT_TRUE(cloud.requestsTo("/landing").empty());
}

TEST_F(Redirect, ALoopEndsAfterAFiniteNumberOfHops) {
  cloud.route("*", "/loop", Reply{.status = 302, .headers = {{"Location", cloud.url("/loop", Listener::Https, "localhost")}}});
  HttpClient client;
  client.SetUrl(cloud.url("/loop", Listener::Https, "localhost"), 0);  // no time limit to save it
  Outcome const o = perform(client, HttpClient::GET);
  EXPECT_EQ(o.result, CURLE_TOO_MANY_REDIRECTS);
  EXPECT_LE(cloud.requestsTo("/loop").size(), 31u);
}

TEST_F(Redirect, PostRedirectedToAnotherHostWithATokenSendsNothingThere) {
  redirectTo(cloud.url("/landing", Listener::Https, "127.0.0.1"));
  HttpClient client;
  client.SetUrl(start(), 10000);
  client.SetHeader(credentials);
  std::string const body = "password=hunter2";
  perform(client, HttpClient::POST, body.data(), body.size());
  EXPECT_TRUE(cloud.requestsTo("/landing").empty());
}

}  // namespace
