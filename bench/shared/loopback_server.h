#pragma once
// A plain-HTTP server on an ephemeral port of 127.0.0.1 for the transfer benchmarks, so that the
// client and the command-line tools it is compared with are measured, not the server: every
// connection has a thread of its own, a download body leaves from memory in large writes, and an
// upload body is read in large pieces and dropped without being looked at.
//
//   GET /blob, HEAD /blob   200 with the body (its length announced)
//   PUT /<anything>         reads the announced body, 200 with the ETag given (in quotes)
//   anything else           404
//
// Connections are kept alive; "Expect: 100-continue" is answered.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace benchsupport {

class LoopbackServer {
 public:
  // The body of /blob: size bytes, pattern repeated (pattern must not be empty).
  LoopbackServer(std::uint64_t size, std::string pattern, std::string putEtag);
  // Ends every connection and waits for their threads.
  ~LoopbackServer();
  LoopbackServer(LoopbackServer const&) = delete;
  LoopbackServer& operator=(LoopbackServer const&) = delete;

  std::string url(std::string_view path) const;
  // Body bytes of PUT requests read so far.
  std::uint64_t bytesPut() const { return put_.load(); }

 private:
  void acceptLoop();
  void serve(int connection);
  bool answer(int connection, std::string& pending);
  bool sendBody(int connection);
  bool drainBody(int connection, std::string& pending, std::uint64_t length);

  std::uint64_t const size_;
  std::string chunk_;  // the pattern repeated to a large write
  std::string const putEtag_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<std::uint64_t> put_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<int> connections_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace benchsupport
