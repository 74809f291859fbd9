#pragma once
// The stand-in for the cloud in this example: a server on an ephemeral port of 127.0.0.1 that
// answers every HTTP request with one JSON body, until it is destroyed.

#include <atomic>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  explicit LoopbackServer(std::string body);
  ~LoopbackServer();
  LoopbackServer(LoopbackServer const&) = delete;
  LoopbackServer& operator=(LoopbackServer const&) = delete;

  // "http://127.0.0.1:<port>/", the prefix the client is pointed at.
  std::string url() const;

 private:
  void serve();
  void answer(int connection) const;

  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};
