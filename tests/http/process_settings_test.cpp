// The process-wide proxy and transfer trace, and the per-client compression switch.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using standin::Reply;
using standin::StandInCloud;

namespace {

class ProcessSettings : public ::testing::Test {
 protected:
  void TearDown() override {
    HttpClient::setProxy("");
    HttpClient::SetVerbose(nullptr);
  }
  StandInCloud cloud;
};

TEST_F(ProcessSettings, ProxyCarriesLaterExchangesUntilCleared) {
  cloud.route("GET", "/api/x", Reply{.body = "via proxy"});
  EXPECT_TRUE(HttpClient::setProxy(cloud.url("").c_str()));
  // The name is never resolved: the proxy on 127.0.0.1 is asked for it.
  Outcome const o = fetch("http://cloud.invalid/api/x");
  EXPECT_EQ(o.result, 200);
  EXPECT_EQ(o.body, "via proxy");
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "http://cloud.invalid/api/x");

  EXPECT_TRUE(HttpClient::setProxy(""));
  Outcome const direct = fetch(cloud.url("/api/x"));
  EXPECT_EQ(direct.result, 200);
  EXPECT_EQ(cloud.requests().back().target, "/api/x");
}

std::atomic<int> traceRecords{0};
int countTrace(void*, int, char*, unsigned long, void*) {
  ++traceRecords;
  return 0;
}

TEST_F(ProcessSettings, TraceCallbackSeesExchangesWhileSet) {
  cloud.route("GET", "/t", Reply{.body = "x"});
  EXPECT_TRUE(HttpClient::SetVerbose(&countTrace));
  traceRecords = 0;
  EXPECT_EQ(fetch(cloud.url("/t")).result, 200);
  EXPECT_GT(traceRecords.load(), 0);

  EXPECT_FALSE(HttpClient::SetVerbose(nullptr));
  traceRecords = 0;
  EXPECT_EQ(fetch(cloud.url("/t")).result, 200);
  EXPECT_EQ(traceRecords.load(), 0);
}

TEST_F(ProcessSettings, ChangingThemWhileExchangesRunIsSafe) {
  cloud.route("GET", "/t", Reply{.body = "x"});
  std::string const url = cloud.url("/t");
  std::atomic<bool> stop{false};
  std::thread changer([&] {
    for (int i = 0; !stop; ++i) {
      HttpClient::SetVerbose(i % 2 ? &countTrace : nullptr);
      HttpClient::setProxy("");
    }
  });
  std::vector<std::thread> workers;
  std::atomic<int> good{0};
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&] {
      for (int n = 0; n < 5; ++n) good += fetch(url).result == 200;
    });
  for (auto& w : workers) w.join();
  stop = true;
  changer.join();
  EXPECT_EQ(good.load(), 20);
}

TEST_F(ProcessSettings, CompressionIsOfferedUnlessDisabled) {
  cloud.route("GET", "/c", Reply{});
  fetch(cloud.url("/c"));
  HttpClient plain;
  plain.DisableCompressions();
  plain.SetUrl(cloud.url("/c"), 10000);
  perform(plain, HttpClient::GET);
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].header("Accept-Encoding").has_value());
  EXPECT_FALSE(seen[1].header("Accept-Encoding").has_value());
}

}  // namespace
