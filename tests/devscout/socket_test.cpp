// Datagram socket set-up and time-outs, on the loop-back only.
#include <devscout/address.h>
#include <devscout/socket.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace {

int int_option(int socket, int option) {
  int value = -1;
  socklen_t size = sizeof value;
  getsockopt(socket, SOL_SOCKET, option, &value, &size);
  return value;
}

long time_option_ms(int socket, int option) {
  timeval value{};
  socklen_t size = sizeof value;
  getsockopt(socket, SOL_SOCKET, option, &value, &size);
  return value.tv_sec * 1000 + value.tv_usec / 1000;
}

}  // namespace

TEST(Socket, CreatedSocketsAreCloseOnExec) {
  int const socket = createSocket(SOCK_DGRAM);
  ASSERT_GE(socket, 0);
  EXPECT_TRUE(fcntl(socket, F_GETFD) & FD_CLOEXEC);
  EXPECT_EQ(closeSocket(socket, -1), 0);
}

TEST(Socket, UnboundWhenAddressAndPortAreZero) {
  int const socket = setupDatagramSocket(0, 0);
  ASSERT_GE(socket, 0);
  EXPECT_EQ(int_option(socket, SO_REUSEADDR), 0);
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  ASSERT_EQ(getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size), 0);
  EXPECT_EQ(bound.sin_port, 0);
  closeSocket(socket, -1);
}

TEST(Socket, BindsToTheAddressWithReuse) {
  int const socket = setupDatagramSocket(pton("127.0.0.1"), 0);
  ASSERT_GE(socket, 0);
  EXPECT_NE(int_option(socket, SO_REUSEADDR), 0);
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  ASSERT_EQ(getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size), 0);
  EXPECT_EQ(bound.sin_addr.s_addr, pton("127.0.0.1"));
  EXPECT_NE(bound.sin_port, 0);
  closeSocket(socket, -1);
  // An address this host does not have cannot be bound.
  EXPECT_EQ(setupDatagramSocket(pton("192.0.2.77"), 0), -1);
}

TEST(Socket, TimeOutsInMilliseconds) {
  int const socket = createSocket(SOCK_DGRAM);
  ASSERT_GE(socket, 0);
  EXPECT_TRUE(setSocketTimeout(socket, 0, 1250));
  EXPECT_EQ(time_option_ms(socket, SO_SNDTIMEO), 0);  // 0 sets nothing
  EXPECT_NEAR(time_option_ms(socket, SO_RCVTIMEO), 1250, 10);  // the kernel keeps ticks
  EXPECT_TRUE(setSocketTimeout(socket, 300, -5));
  EXPECT_NEAR(time_option_ms(socket, SO_SNDTIMEO), 300, 10);
  EXPECT_NEAR(time_option_ms(socket, SO_RCVTIMEO), 1250, 10);  // the kernel keeps ticks
  closeSocket(socket, -1);
}

TEST(Socket, NoReceiveTimeOutWhenTheSendTimeOutFails) {
  // A descriptor that is no socket refuses the first option, so the second is not tried.
  int const not_a_socket = open("/dev/null", O_RDONLY);
  ASSERT_GE(not_a_socket, 0);
  EXPECT_FALSE(setSocketTimeout(not_a_socket, 100, 100));
  EXPECT_TRUE(setSocketTimeout(not_a_socket, 0, 0));
  close(not_a_socket);
}

TEST(Socket, CloseWithADirectionShutsDownFirst) {
  int const socket = setupDatagramSocket(pton("127.0.0.1"), 0);
  ASSERT_GE(socket, 0);
  // An unconnected datagram socket cannot be shut down; the result says so, and it is closed.
  EXPECT_EQ(closeSocket(socket, 2), -1);
  EXPECT_EQ(fcntl(socket, F_GETFD), -1);
}

TEST(Socket, JoinsTheGroupOnTheLoopBack) {
  int const socket = setupDatagramSocket(pton("127.0.0.1"), 0);
  ASSERT_GE(socket, 0);
  unsigned const group = pton("239.255.255.250");
  // Membership on the loop-back depends on the host; the outgoing interface never does.
  joinMulticastGroup(socket, group, pton("127.0.0.1"));
  in_addr outgoing{};
  socklen_t size = sizeof outgoing;
  ASSERT_EQ(getsockopt(socket, IPPROTO_IP, IP_MULTICAST_IF, &outgoing, &size), 0);
  EXPECT_EQ(outgoing.s_addr, pton("127.0.0.1"));
  EXPECT_EQ(joinMulticastGroup(socket, pton("10.0.0.1"), 0), -1);  // not a group
  closeSocket(socket, -1);
}
