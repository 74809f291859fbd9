#pragma once
// The peer of the targets that play a hostile server: a TCP server on 127.0.0.1 that reads each
// request's head, answers with the bytes the current input gives for it, and closes the
// connection. It is also the process-wide proxy, so no redirect or tunnel leaves 127.0.0.1.

#include "support/loopback_ports.h"

#include <skyrest/http/http_client.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace fuzzpeer {

class LoopbackServer {
 public:
  // The answer to one request, given its head.
  using Answer = std::function<std::string(std::string_view request)>;

  static LoopbackServer& instance() {
    static LoopbackServer* const server = [] {
      auto* s = new LoopbackServer;
      HttpClient::setProxy(("http://127.0.0.1:" + std::to_string(s->port_)).c_str());
      return s;
    }();
    return *server;
  }

  void answer(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

  // The server's own address with path, for a target that points a client straight at it.
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  LoopbackServer() : listener_(standin::listenOnLoopback(port_)) {
    if (listener_ < 0) std::abort();
    std::thread([this] { serve(); }).detach();
  }

  void serve() {
    for (;;) {
      int const connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      timeval const limit{1, 0};
      setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        ssize_t const n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      // A body that came with the head is read too: unread bytes would turn the close into a
      // reset, which could reach the client before the answer.
      while (recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
      }
      std::string bytes;
      {
        std::lock_guard lock(mutex_);
        if (answer_) bytes = answer_(request);
      }
      (void)!send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      shutdown(connection, SHUT_RDWR);
      close(connection);
    }
  }

  int port_ = 0;
  int listener_ = -1;
  std::mutex mutex_;
  Answer answer_;
};

// The server answers with answer while this lives, and with nothing once it is gone: the
// answer may refer to the input, which ends with the scope.
class Answering {
 public:
  explicit Answering(LoopbackServer::Answer answer) { LoopbackServer::instance().answer(std::move(answer)); }
  ~Answering() { LoopbackServer::instance().answer({}); }
  Answering(Answering const&) = delete;
  Answering& operator=(Answering const&) = delete;
};

}  // namespace fuzzpeer
