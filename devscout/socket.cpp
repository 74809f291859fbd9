/*
 * Thin helpers over the system's IPv4 socket calls for opening, binding, timeouts, multicast and
 * closing. Addresses and ports go to the kernel unconverted, so callers pass them in network byte
 * order.
 */
#include <devscout/socket.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

int createSocket(int type) {
  int const socket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  // A kernel that does not know the close-on-exec flag answers EINVAL; the retry gives a socket
  // that child programs inherit.
  if (socket == -1 && errno == EINVAL) return ::socket(AF_INET, type, 0);
  return socket;
}

int closeSocket(int socket, int direction) {
  if (direction == -1) return ::close(socket);
  // The descriptor is closed even if shutdown fails; the result is that of shutdown alone.
  int const result = ::shutdown(socket, direction);
  ::close(socket);
  return result;
}

int setupDatagramSocket(unsigned address, unsigned short port) {
  int const socket = createSocket(SOCK_DGRAM);
  if (socket == -1) return -1;
  // Left unbound, so the system picks the port on the first send.
  if (address == 0 && port == 0) return socket;
  int const on = 1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = port;
  local.sin_addr.s_addr = address;
  if (::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(socket, reinterpret_cast<sockaddr const*>(&local), sizeof local) != 0) {
    ::close(socket);
    return -1;
  }
  return socket;
}

bool setsockopt(int socket, int option, int milliseconds) {
  // Zero or less keeps the socket's current timeout and counts as success.
  if (milliseconds <= 0) return true;
  timeval value{};
  value.tv_sec = milliseconds / 1000;
  // 1500 ms becomes 1 s and 500000 microseconds.
  value.tv_usec = (milliseconds % 1000) * 1000;
  return ::setsockopt(socket, SOL_SOCKET, option, &value, sizeof value) == 0;
}

bool setSocketTimeout(int socket, int send_timeout, int receive_timeout) {
  return setsockopt(socket, SO_SNDTIMEO, send_timeout) && setsockopt(socket, SO_RCVTIMEO, receive_timeout);
}

int joinMulticastGroup(int socket, unsigned group, unsigned interface_address) {
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = group;
  membership.imr_interface.s_addr = interface_address;
  bool const joined = ::setsockopt(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0;
  in_addr outgoing{};
  outgoing.s_addr = interface_address;
  bool const routed = ::setsockopt(socket, IPPROTO_IP, IP_MULTICAST_IF, &outgoing, sizeof outgoing) == 0;
  // Both options are tried whatever the first gives, so -1 can leave one of them in force.
  return joined && routed ? 0 : -1;
}
