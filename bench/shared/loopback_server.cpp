/*
 * Serves one in-memory blob and swallows uploads over plain blocking sockets. The constructor
 * prepares the body chunk, listens and starts the accept thread, which gives each connection a
 * thread running serve; that calls answer once per request until it returns false. Bytes read past
 * the end of a request stay in the connection's pending string for the next one. The mutex guards
 * the list of open sockets, which the accept thread, the connection threads and the destructor
 * share. Shutdown depends on its order: first the accept thread ends, then the sockets are shut
 * down, then the connection threads are joined.
 */
#include "shared/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <stdexcept>

namespace benchsupport {
namespace {

// Upper bound of one body write and one upload read. A 3-byte pattern fills a chunk of 1,048,575
// bytes; a pattern longer than the bound is taken once, whole.
constexpr std::size_t kIoBytes = 1u << 20;
// Tested before each read, so pending can pass it by up to one 16 KiB read before the connection
// is dropped.
constexpr std::size_t kMaxHead = 64u << 10;

bool sendAll(int fd, char const* data, std::size_t size) {
  while (size > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has gone
    // into an error return; otherwise SIGPIPE would end the process.
    ssize_t const n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The views point into the text given to parseHead, which must outlive this struct. Without a
// Content-Length the body counts as empty.
struct Head {
  std::string_view method;
  std::string_view target;
  std::uint64_t length = 0;
  bool expectContinue = false;
  bool close = false;
};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool sameText(std::string_view a, char const* b) {
  // The lengths are compared first, so a mere prefix does not match and strncasecmp stays within
  // the view, which has no terminator.
  return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// Expects the head with its closing blank line, so the first line break is always found. "PUT
// /a?x=1 HTTP/1.1" gives method PUT and target /a.
bool parseHead(std::string_view text, Head& head) {
  std::size_t const lineEnd = text.find("\r\n");
  std::string_view const line = text.substr(0, lineEnd);
  std::size_t const first = line.find(' ');
  std::size_t const second = line.find(' ', first + 1);
  // With no space at all, first + 1 wraps to 0 and the second search finds nothing either, so one
  // test after both is enough.
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  head.method = line.substr(0, first);
  head.target = line.substr(first + 1, second - first - 1);
  std::size_t const query = head.target.find('?');
  if (query != std::string_view::npos) head.target = head.target.substr(0, query);
  std::string_view fields = text.substr(lineEnd + 2);
  while (!fields.empty()) {
    std::size_t const end = fields.find("\r\n");
    std::string_view const field = fields.substr(0, end);
    fields = end == std::string_view::npos ? std::string_view() : fields.substr(end + 2);
    std::size_t const colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view const name = trimmed(field.substr(0, colon));
    std::string_view const value = trimmed(field.substr(colon + 1));
    if (sameText(name, "Content-Length")) {
      auto const [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), head.length);
      // A value that does not start with a digit or exceeds 64 bits fails the whole head, and
      // answer then ends the connection.
      if (error != std::errc()) return false;
    } else if (sameText(name, "Expect")) {
      head.expectContinue = sameText(value, "100-continue");
    } else if (sameText(name, "Connection")) {
      head.close = sameText(value, "close");
    }
  }
  return true;
}

}  // namespace

LoopbackServer::LoopbackServer(std::uint64_t size, std::string pattern, std::string putEtag)
    : size_(size), putEtag_(std::move(putEtag)) {
  // An empty pattern would never fill the chunk, and the loop below would not end.
  if (pattern.empty()) throw std::invalid_argument("empty pattern");
  // Whole repetitions only: each write continues the pattern where the last one ended.
  do chunk_ += pattern;
  while (chunk_.size() + pattern.size() <= kIoBytes);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  int const on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0, so the system picks a free one and getsockname reads it back. The socket
  // is closed by hand on failure, since the destructor does not run when a constructor throws.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, because the thread uses the listening socket at once.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);  // wakes the accept
  // Once this returns, no connection or thread can be added, so the steps below see complete
  // lists.
  acceptor_.join();
  ::close(listener_);
  {
    std::lock_guard lock(mutex_);
    // Wakes threads blocked in recv or send; each closes its own socket.
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
  }
  // Joined without the lock, which every ending connection thread needs to take itself off the
  // list.
  for (std::thread& thread : threads_) thread.join();
}

std::string LoopbackServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackServer::acceptLoop() {
  while (!stopping_) {
    int const fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // These two concern a single attempt. Other errors, including the one caused by the
      // destructor's shutdown, end the loop.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // Head and body leave in separate sends; without TCP_NODELAY a small one could wait for an
    // acknowledgement.
    int const on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::lock_guard lock(mutex_);
    // Listed before its thread starts, so serve always finds the entry it erases.
    connections_.push_back(fd);
    threads_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackServer::serve(int connection) {
  std::string pending;
  while (!stopping_ && answer(connection, pending)) {
  }
  {
    // Taken off the list before the close: the system may reuse the number at once, and the
    // destructor must not shut down a stranger's socket.
    std::lock_guard lock(mutex_);
    connections_.erase(std::find(connections_.begin(), connections_.end(), connection));
  }
  ::close(connection);
}

// One request and its answer; false when the connection is to end.
bool LoopbackServer::answer(int connection, std::string& pending) {
  std::size_t headEnd;
  while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
    if (pending.size() > kMaxHead) return false;
    char buffer[16384];
    ssize_t const n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
  // Copied out because the views in Head need text that stays put while pending is cut and
  // drained.
  std::string const headText = pending.substr(0, headEnd + 4);
  pending.erase(0, headEnd + 4);
  Head head;
  if (!parseHead(headText, head)) return false;

  std::string reply;
  bool body = false;
  if ((head.method == "GET" || head.method == "HEAD") && head.target == "/blob") {
    reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(size_) +
            "\r\n\r\n";
    body = head.method == "GET";
  } else if (head.method == "PUT") {
    // Sent before the body is read, since the client may hold the body back until it arrives.
    if (head.expectContinue && !sendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n", 25)) return false;
    if (!drainBody(connection, pending, head.length)) return false;
    reply = "HTTP/1.1 200 OK\r\nETag: \"" + putEtag_ + "\"\r\nContent-Length: 0\r\n\r\n";
  } else {
    // The body is read even for a 404; left in the stream, it would be parsed as the next request.
    if (!drainBody(connection, pending, head.length)) return false;
    reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
  }
  if (!sendAll(connection, reply.data(), reply.size())) return false;
  if (body && !sendBody(connection)) return false;
  return !head.close;
}

bool LoopbackServer::sendBody(int connection) {
  for (std::uint64_t left = size_; left > 0;) {
    // With a chunk of 1,048,576 bytes, a size of 2,500,000 leaves as two full chunks and one of
    // 402,848.
    std::size_t const n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk_.size()));
    if (!sendAll(connection, chunk_.data(), n)) return false;
    left -= n;
  }
  return true;
}

bool LoopbackServer::drainBody(int connection, std::string& pending, std::uint64_t length) {
  // Part of the body may have arrived with the head. Taking at most length bytes leaves a
  // following request in pending.
  std::size_t const buffered = static_cast<std::size_t>(std::min<std::uint64_t>(pending.size(), length));
  pending.erase(0, buffered);
  length -= buffered;
  put_ += buffered;
  std::vector<char> buffer(kIoBytes);
  while (length > 0) {
    // Never asks for more than the rest of this body, so the next request's bytes stay in the
    // socket.
    ssize_t const n = ::recv(connection, buffer.data(), std::min<std::uint64_t>(length, buffer.size()), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    length -= static_cast<std::uint64_t>(n);
    put_ += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace benchsupport
