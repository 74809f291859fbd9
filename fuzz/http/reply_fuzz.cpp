// Whatever a server answers, an exchange ends with one call of the reply callback whose figures
// agree with each other. The input is the server's whole answer; the "server" is a loopback
// socket that is also the process-wide proxy, so no redirect or tunnel can leave 127.0.0.1.
#include <skyrest/http/http_client.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <istream>
#include <mutex>
#include <string>
#include <thread>

namespace {

class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 64);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    std::thread([this] { serve(); }).detach();
  }
  int port() const { return port_; }
  void answer(std::string bytes) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(bytes);
  }

 private:
  void serve() {
    for (;;) {
      int const connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      char request[65536];
      (void)!recv(connection, request, sizeof request, 0);
      std::string bytes;
      {
        std::lock_guard lock(mutex_);
        bytes = answer_;
      }
      (void)!send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      shutdown(connection, SHUT_RDWR);
      close(connection);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

LoopbackServer& server() {
  static LoopbackServer* const instance = [] {
    auto* s = new LoopbackServer;
    HttpClient::setProxy(("http://127.0.0.1:" + std::to_string(s->port())).c_str());
    return s;
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  server().answer(std::string(reinterpret_cast<char const*>(data), size));
  HttpClient client;
  client.SetUrl("http://cloud.invalid/api", 2000);
  client.SetHeader({{"XX-Token", "t"}});
  int calls = 0, seen = 0;
  int const result = client.Request(
      [&](int status, std::istream& body, unsigned long received, HeaderMap const&, std::string const& md5) {
        ++calls;
        seen = status;
        std::string const text{std::istreambuf_iterator<char>(body), std::istreambuf_iterator<char>()};
        if (text.size() != received) __builtin_trap();
        if (md5.size() != 32) __builtin_trap();
      },
      HttpClient::POST, true, "a=1", 3, nullptr, true);
  if (calls != 1 || seen != result) __builtin_trap();
  return 0;
}
