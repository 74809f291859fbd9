// Redirects are followed to https only, and credentials stay with the origin they were meant for.
#include "http/exchange.h"
#include "support/loopback_ports.h"
#include "support/stand_in_cloud.h"

#include <skyrest/http/redirect_guard.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using standin::Listener;
using standin::Reply;
using standin::StandInCloud;

namespace {

// Passes every connection made to a port of its own on to another port of 127.0.0.1, byte for
// byte: the same server, with its certificate for 127.0.0.1 and localhost, answers at a second
// port of the same host.
class PortRelay {
 public:
  explicit PortRelay(int target) : target_(target), listener_(standin::listenOnLoopback(port_)) {
    accepting_ = std::thread([this] { accept(); });
  }
  ~PortRelay() {
    stop_ = true;
    accepting_.join();
    close(listener_);
  }
  int port() const { return port_; }

 private:
  void accept() {
    std::vector<std::thread> pipes;
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      int const client = ::accept(listener_, nullptr, nullptr);
      if (client >= 0) pipes.emplace_back([this, client] { pass(client); });
    }
    for (auto& pipe : pipes) pipe.join();
  }

  void pass(int client) {
    int const server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(target_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool open = connect(server, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[16384];
    while (open && !stop_) {
      if (poll(ends, 2, 20) <= 0) continue;
      for (int from = 0; from < 2 && open; ++from) {
        if (ends[from].revents == 0) continue;
        ssize_t const n = read(ends[from].fd, buffer, sizeof buffer);
        open = n > 0 && send(ends[1 - from].fd, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) == n;
      }
    }
    close(server);
    close(client);
  }

  int const target_;
  int port_ = -1;
  int const listener_;
  std::atomic<bool> stop_{false};
  std::thread accepting_;
};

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

// The same host at another port is another origin, one the credentials were not meant for.
TEST_F(Redirect, AnotherPortOfTheSameHostNeverSeesTheCredentials) {
  PortRelay const otherPort(cloud.port(Listener::Https));
  std::string const elsewhere = "https://localhost:" + std::to_string(otherPort.port()) + "/landing";
  redirectTo(elsewhere);
  ASSERT_EQ(fetch(elsewhere, HttpClient::GET, credentials).body, "landed");  // the other port answers
  cloud.reset();
  cloud.route("*", "/landing", Reply{.body = "landed"});
  redirectTo(elsewhere);
  for (auto const method : {HttpClient::GET, HttpClient::POST, HttpClient::PUT, HttpClient::DELETE}) {
    SCOPED_TRACE(HttpClient::MethodName(method));
    HttpClient client;
    client.SetUrl(start(), 10000);
    client.SetHeader(credentials);
    EXPECT_EQ(perform(client, method).result, CURLE_ABORTED_BY_CALLBACK);
  }
  EXPECT_EQ(cloud.requestsTo("/start").size(), 4u);
  EXPECT_TRUE(cloud.requestsTo("/landing").empty());

  Outcome const without = fetch(start(), HttpClient::GET, {{"Accept", "*/*"}});
  EXPECT_EQ(without.body, "landed");  // a request without credentials follows as before
}

// Letter case and a port left out do not make another origin; scheme, host and port do.
TEST(Origin, IsTheSchemeHostAndPortOfAUrl) {
  struct Case {
    char const* a;
    char const* b;
    bool same;
  } const cases[] = {
      {"https://localhost:8443/a", "https://localhost:8443/b?c=d", true},
      {"https://LocalHost:8443/a", "HTTPS://localhost:8443/", true},
      {"https://cloud.example.invalid/a", "https://cloud.example.invalid:443/b", true},
      {"http://cloud.example.invalid/a", "http://cloud.example.invalid:80/b", true},
      {"127.0.0.1:8080/plain", "http://127.0.0.1:8080/other", true},
      {"https://[::1]/a", "https://[::1]:443/b", true},
      {"https://user:secret@localhost:8443/a", "https://localhost:8443/b", true},
      {"https://localhost:8443/a", "https://localhost:9443/a", false},
      {"https://127.0.0.1:8443/a", "https://127.0.0.1:9443/a", false},
      {"https://cloud.example.invalid/a", "https://cloud.example.invalid:8443/a", false},
      {"http://localhost:8443/a", "https://localhost:8443/a", false},
      {"https://localhost:8443/a", "https://127.0.0.1:8443/a", false},
      {"https://cloud.example.invalid/a", "https://cloud.example.invalid.evil.invalid/a", false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    std::string const a = skyrest::http::originOf(c.a);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a == skyrest::http::originOf(c.b), c.same);
  }
  EXPECT_EQ(skyrest::http::originOf("https://LocalHost/x"), "https://localhost:443");
  EXPECT_EQ(skyrest::http::originOf("https://"), "");
}

TEST_F(Redirect, AnotherLetterCaseOfTheSameOriginIsFollowedWithTheFields) {
  redirectTo(cloud.url("/landing", Listener::Https, "LocalHost"));
  Outcome const o = fetch(start(), HttpClient::GET, credentials);
  EXPECT_EQ(o.body, "landed");
  auto const landed = cloud.requestsTo("/landing");
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_EQ(landed[0].header("XX-Signature"), "ABCDEF");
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
