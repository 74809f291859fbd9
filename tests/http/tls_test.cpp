// Peer and host verification against the stand-in's certificates.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <thread>
#include <vector>

using standin::Listener;
using standin::Reply;
using standin::StandInCloud;

namespace {

class Tls : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud.route("GET", "/t", Reply{.body = "secure"});
  }
  StandInCloud cloud;
};

TEST_F(Tls, CertificateOfAnUnknownAuthorityIsRefused) {
  Outcome const o = fetch(cloud.url("/t", Listener::HttpsUntrusted, "localhost"));
  EXPECT_EQ(o.result, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_EQ(o.calls, 1);
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(Tls, TrustedAuthorityAndMatchingNameSucceed) {
  standin::trustTestCa(cloud.caFile());
  for (char const* host : {"localhost", "127.0.0.1"}) {
    Outcome const o = fetch(cloud.url("/t", Listener::Https, host));
    EXPECT_EQ(o.result, 200) << host;
    EXPECT_EQ(o.body, "secure") << host;
  }
}

TEST_F(Tls, TrustedAuthorityForAnotherNameIsRefused) {
  standin::trustTestCa(cloud.caFile());
  Outcome const o = fetch(cloud.url("/t", Listener::HttpsWrongName, "localhost"));
  EXPECT_EQ(o.result, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(Tls, UnknownAuthorityIsRefusedAlsoWhileTheTestCaIsTrusted) {
  standin::trustTestCa(cloud.caFile());
  EXPECT_EQ(fetch(cloud.url("/t", Listener::HttpsUntrusted, "localhost")).result,
            CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(Tls, VerificationIsOffOnlyForAClientThatTurnedItOff) {
  std::string const url = cloud.url("/t", Listener::HttpsUntrusted, "localhost");
  HttpClient client;
  client.DisableVERIFY(true);
  client.SetUrl(url, 10000);
  EXPECT_EQ(perform(client, HttpClient::GET).result, 200);
  client.DisableVERIFY(false);
  client.SetUrl(url, 10000);
  EXPECT_EQ(perform(client, HttpClient::GET).result, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_EQ(fetch(url).result, CURLE_PEER_FAILED_VERIFICATION);  // a new client verifies
}

TEST_F(Tls, ConcurrentConnectionsEachVerify) {
  standin::trustTestCa(cloud.caFile());
  cloud.route("GET", "/slow", Reply{.body = "s", .delayMs = 100});
  constexpr int threads = 8;
  std::atomic<int> good{0}, refused{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) {
    workers.emplace_back([&, i] {
      for (int n = 0; n < 3; ++n) {
        // Trusted and untrusted handshakes side by side must not mix their stores.
        Listener const listener = i % 2 ? Listener::Https : Listener::HttpsUntrusted;
        int const r = fetch(cloud.url("/slow", listener, "localhost")).result;
        (r == 200 ? good : refused) += r == 200 || r == CURLE_PEER_FAILED_VERIFICATION;
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(good.load(), threads / 2 * 3);
  EXPECT_EQ(refused.load(), threads / 2 * 3);
  EXPECT_GT(cloud.stats().maxActive, 1);
}

}  // namespace
