#include "ssdp.h"

#include "printer_reply.h"

#include <devscout/address.h>
#include <devscout/socket.h>
#include <devscout/thread_pool.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* group_address = "239.255.255.250";
constexpr unsigned short ssdp_port = 1900;
constexpr std::size_t receive_buffer_size = 1400;

using clock_type = std::chrono::steady_clock;

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { close(); }
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket& operator=(Socket&&) = delete;
  Socket(Socket const&) = delete;
  Socket& operator=(Socket const&) = delete;
  int fd() const { return fd_; }
  void close() {
    if (fd_ >= 0) closeSocket(fd_, -1);
    fd_ = -1;
  }

 private:
  int fd_;
};

// One local address's share of the search: its socket (closed once it is done) and its passes.
struct AddressSearch {
  Socket socket;
  unsigned passes_left;
  clock_type::time_point deadline{};
};

// A socket bound to the address with the search's time-outs, or a closed one when the address
// cannot take part.
Socket open_search_socket(unsigned local_address, int timeout) {
  Socket socket(setupDatagramSocket(local_address, 0));
  if (socket.fd() < 0) return socket;
  if (!setSocketTimeout(socket.fd(), timeout, timeout)) {
    socket.close();
    return socket;
  }
  // Sending to the group and receiving the unicast replies work without the membership, so
  // a failed join does not end this address's search.
  joinMulticastGroup(socket.fd(), pton(group_address), local_address);
  return socket;
}

bool timed_out(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT || error == EINTR; }

// Starts the address's next pass: sends the request, and the pass collects replies until its
// deadline. A request that cannot be sent whole gives way to the next pass at once. false when
// no pass is left.
bool begin_pass(AddressSearch& search, std::string const& request, int timeout) {
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_port = htons(ssdp_port);
  destination.sin_addr.s_addr = pton(group_address);
  while (search.passes_left > 0) {
    --search.passes_left;
    ssize_t const sent = ::sendto(search.socket.fd(), request.data(), request.size(), 0,
                                  reinterpret_cast<sockaddr const*>(&destination), sizeof destination);
    if (sent != static_cast<ssize_t>(request.size())) continue;
    search.deadline = clock_type::now() + std::chrono::milliseconds(timeout > 0 ? timeout : 0);
    return true;
  }
  return false;
}

}  // namespace

std::string make_search_request(std::string const& filter) {
  return "M-SEARCH * HTTP/1.1\r\nHost: 239.255.255.250:1900\r\nST: vl:3dprinter:" + filter +
         "\r\nMan: \"ssdp:discover\"\r\nMX: 5\r\n\r\n";
}

SSDP::SSDP(void* user, search_callback callback, std::string filter)
    : user_(user), callback_(callback), request_(make_search_request(filter)), filter_(std::move(filter)) {}

void SSDP::run(unsigned repeat, int timeout, std::vector<unsigned> const& local_addresses) {
  // All addresses are served by this one thread, so their number costs no threads and their
  // passes run side by side: the search lasts as long as one address's passes.
  std::vector<AddressSearch> searches;
  searches.reserve(local_addresses.size());
  for (unsigned const address : local_addresses) {
    Socket socket = open_search_socket(address, timeout);
    if (socket.fd() < 0) continue;
    searches.push_back(AddressSearch{std::move(socket), repeat});
    if (!begin_pass(searches.back(), request_, timeout)) searches.back().socket.close();
  }

  std::vector<pollfd> watched;
  std::vector<AddressSearch*> watched_search;
  char buffer[receive_buffer_size];
  for (;;) {
    watched.clear();
    watched_search.clear();
    auto earliest = clock_type::time_point::max();
    for (AddressSearch& search : searches) {
      if (search.socket.fd() < 0) continue;
      watched.push_back(pollfd{search.socket.fd(), POLLIN, 0});
      watched_search.push_back(&search);
      earliest = std::min(earliest, search.deadline);
    }
    if (watched.empty()) return;
    auto const left = std::max<long long>(
        0, std::chrono::ceil<std::chrono::milliseconds>(earliest - clock_type::now()).count());
    if (::poll(watched.data(), watched.size(), static_cast<int>(std::min<long long>(left, 60'000))) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto const now = clock_type::now();
    for (std::size_t i = 0; i < watched.size(); ++i) {
      AddressSearch& search = *watched_search[i];
      // A pass ends at its deadline however many datagrams keep arriving.
      if (now >= search.deadline) {
        if (!begin_pass(search, request_, timeout)) search.socket.close();
        continue;
      }
      if (watched[i].revents == 0) continue;
      sockaddr_in from{};
      socklen_t from_size = sizeof from;
      ssize_t const received = ::recvfrom(search.socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&from), &from_size);
      if (received < 0) {
        if (!timed_out(errno)) search.socket.close();
        continue;
      }
      if (received == 0 || from.sin_family != AF_INET) continue;
      hand_over(ReplyDatagram{std::string(buffer, static_cast<std::size_t>(received)), from.sin_addr.s_addr});
    }
  }
}

void SSDP::hand_over(ReplyDatagram datagram) {
  replies_.push(std::move(datagram));
  pool_->enqueue_([self = shared_from_this()] { self->read_one_reply(); });
}

void SSDP::read_one_reply() {
  std::optional<ReplyDatagram> const datagram = replies_.take();
  if (!datagram) return;  // read meanwhile by the end of the search
  struct Done {
    PendingReplies& replies;
    ~Done() { replies.read_done(); }
  } const done{replies_};
  handlerStr(datagram->text, datagram->sender);
}

void SSDP::wait_for_replies() {
  replies_.wait_all_read([this](ReplyDatagram const& datagram) { handlerStr(datagram.text, datagram.sender); });
}

void SSDP::handlerStr(std::string const& datagram, unsigned sender) {
  auto const printer = read_printer_reply(datagram, sender, filter_);
  if (!printer) return;
  callback_(user_, printer->id.c_str(), printer->model.c_str(), printer->location.c_str(), 0);
}

void SSDP::finish() { callback_(user_, nullptr, nullptr, nullptr, 1); }
