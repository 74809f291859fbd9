// A dead or trickling peer frees the exchange within a bounded time, without a time limit of
// the host's: the connection must be made within 30 s, and an exchange that moves fewer than
// 100 bytes a second for 30 s ends with code 28.
#include "http/exchange.h"
#include "support/loopback_ports.h"
#include "support/stand_in_cloud.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using standin::Reply;
using standin::StandInCloud;

namespace {

// A port on 127.0.0.1 whose connections the kernel completes but nobody ever reads or answers.
class SilentListener {
 public:
  SilentListener() : fd_(standin::listenOnLoopback(port_)) {}
  ~SilentListener() { close(fd_); }
  int port() const { return port_; }

 private:
  int port_ = 0;
  int fd_ = -1;
};

struct Peer {
  char const* name;
  // Runs one exchange against the peer and returns its result.
  std::function<int(StandInCloud&, SilentListener&)> exchange;
};

int get(std::string const& url) { return fetch(url, HttpClient::GET, {}, 0).result; }

Peer const peers[] = {
    {"silent_http", [](StandInCloud&, SilentListener& s) { return get("http://127.0.0.1:" + std::to_string(s.port()) + "/"); }},
    // The TLS handshake never gets an answer.
    {"silent_tls", [](StandInCloud&, SilentListener& s) { return get("https://127.0.0.1:" + std::to_string(s.port()) + "/"); }},
    {"a_byte_every_two_seconds",
     [](StandInCloud& cloud, SilentListener&) {
       cloud.route("GET", "/trickle",
                   Reply{.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(100, 't'),
                         .trickleBytes = 1,
                         .trickleMs = 2000});
       return get(cloud.url("/trickle"));
     }},
    // The body goes out, then the storage service never answers.
    {"silent_after_an_upload",
     [](StandInCloud& cloud, SilentListener&) {
       cloud.route("PUT", "/bucket/up", Reply{.delayMs = 90000});
       std::string const path = std::filesystem::temp_directory_path() / ("time-limits-" + std::to_string(getpid()));
       std::ofstream(path, std::ios::binary) << std::string(5000, 'u');
       HttpClient client;
       std::string md5;
       int const result = client.UploadFile(cloud.url("/bucket/up"), path, md5, 0,
                                            [](HttpClient::progress const&) { return 0; });
       std::filesystem::remove(path);
       return result;
     }},
};

void PrintTo(Peer const& peer, std::ostream* os) { *os << peer.name; }

class DeadPeer : public ::testing::TestWithParam<Peer> {};

TEST_P(DeadPeer, EndsTheExchangeWithin45Seconds) {
  StandInCloud cloud;
  SilentListener silent;
  auto const start = std::chrono::steady_clock::now();
  int const result = GetParam().exchange(cloud, silent);
  auto const took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result, CURLE_OPERATION_TIMEDOUT);
  EXPECT_LT(took, std::chrono::seconds(45));
  EXPECT_GT(took, std::chrono::seconds(25));  // the limits are not shorter than they say
}

INSTANTIATE_TEST_SUITE_P(TimeLimits, DeadPeer, ::testing::ValuesIn(peers),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
