/*
 * A single background thread accepts connections and finishes each one before taking the next. The
 * constructor starts it only once the socket listens and the port is known, so url() works as soon
 * as the object exists. The destructor sets stopping_, joins the thread and only then closes the
 * listener, which serve() polls until it ends.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LoopbackServer::LoopbackServer(std::string body) : body_(std::move(body)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in address is still zero, so bind picks a free one and getsockname reads it back.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // A throwing constructor gets no destructor call, so the descriptor is closed here.
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("no listening socket on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::string LoopbackServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 100 ms limit lets an idle loop notice stopping_.
    if (::poll(&waiting, 1, 100) <= 0) continue;
    int const connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    answer(connection);
    ::close(connection);
  }
}

// Reads the request up to the end of its header fields (the client's GET has no body), then
// sends the reply and closes.
void LoopbackServer::answer(int connection) const {
  std::string request;
  char buffer[1024];
  // The whole text is searched each time because the blank line may be split across two reads.
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t const got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  std::string const reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
  for (std::size_t sent = 0; sent < reply.size();) {
    // A send may take only part of the reply; MSG_NOSIGNAL turns a vanished peer into an error
    // return instead of a SIGPIPE.
    ssize_t const put = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += static_cast<std::size_t>(put);
  }
}
