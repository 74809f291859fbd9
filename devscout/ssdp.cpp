#include "ssdp.h"

#include "printer_reply.h"

#include <devscout/address.h>
#include <devscout/socket.h>
#include <devscout/thread_pool.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace {

constexpr const char* group_address = "239.255.255.250";
constexpr unsigned short ssdp_port = 1900;
constexpr std::size_t receive_buffer_size = 1400;

using clock_type = std::chrono::steady_clock;

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) closeSocket(fd_, -1);
  }
  Socket(Socket const&) = delete;
  Socket& operator=(Socket const&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

enum class wait_result { readable, deadline, failed };

wait_result wait_readable(int fd, clock_type::time_point deadline) {
  for (;;) {
    auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_type::now()).count();
    if (left <= 0) return wait_result::deadline;
    pollfd entry{fd, POLLIN, 0};
    int const ready = ::poll(&entry, 1, static_cast<int>(left));
    if (ready > 0) return wait_result::readable;
    if (ready == 0) return wait_result::deadline;
    if (errno != EINTR) return wait_result::failed;
  }
}

bool timed_out(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT || error == EINTR; }

}  // namespace

std::string make_search_request(std::string const& filter) {
  return "M-SEARCH * HTTP/1.1\r\nHost: 239.255.255.250:1900\r\nST: vl:3dprinter:" + filter +
         "\r\nMan: \"ssdp:discover\"\r\nMX: 5\r\n\r\n";
}

SSDP::SSDP(void* user, search_callback callback, std::string filter)
    : user_(user), callback_(callback), request_(make_search_request(filter)), filter_(std::move(filter)) {}

void SSDP::run(unsigned repeat, int timeout, unsigned local_address) {
  Socket socket(setupDatagramSocket(local_address, 0));
  if (socket.fd() < 0) return;
  if (!setSocketTimeout(socket.fd(), timeout, timeout)) return;
  unsigned const group = pton(group_address);
  // Sending to the group and receiving the unicast replies work without the membership, so
  // a failed join does not end this address's search.
  joinMulticastGroup(socket.fd(), group, local_address);

  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_port = htons(ssdp_port);
  destination.sin_addr.s_addr = group;

  char buffer[receive_buffer_size];
  for (unsigned pass = 0; pass < repeat; ++pass) {
    ssize_t const sent = ::sendto(socket.fd(), request_.data(), request_.size(), 0,
                                  reinterpret_cast<sockaddr const*>(&destination), sizeof destination);
    if (sent != static_cast<ssize_t>(request_.size())) continue;

    // A pass ends at its deadline however many datagrams keep arriving.
    auto const deadline = clock_type::now() + std::chrono::milliseconds(timeout > 0 ? timeout : 0);
    for (;;) {
      wait_result const waited = wait_readable(socket.fd(), deadline);
      if (waited == wait_result::deadline) break;
      if (waited == wait_result::failed) return;
      sockaddr_in from{};
      socklen_t from_size = sizeof from;
      ssize_t const received = ::recvfrom(socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&from), &from_size);
      if (received < 0) {
        if (timed_out(errno)) continue;
        return;
      }
      if (received == 0 || from.sin_family != AF_INET) continue;
      std::string datagram(buffer, static_cast<std::size_t>(received));
      unsigned const sender = from.sin_addr.s_addr;
      pool_->enqueue_([self = shared_from_this(), text = std::move(datagram), sender] { self->handlerStr(text, sender); });
    }
  }
}

void SSDP::handlerStr(std::string const& datagram, unsigned sender) {
  auto const printer = read_printer_reply(datagram, sender, filter_);
  if (!printer) return;
  callback_(user_, printer->id.c_str(), printer->model.c_str(), printer->location.c_str(), 0);
}

void SSDP::finish() { callback_(user_, nullptr, nullptr, nullptr, 1); }
