// Where a download's body ends. A body without a length ends with its connection; over TLS only
// the server's close_notify tells an end it meant from a connection that was cut (a bare TCP
// close, as a dropped link or a truncating middlebox gives). Such a cut fails the download with
// code 56 and leaves the file that was there before; a body closed with close_notify, and a body
// whose length or chunked framing tells its end, are downloads as before.
#include "transfer_fixture.h"
#include "varied_bytes.h"

#include <cstdio>
#include <string>
#include <vector>

using transfertest::Host;
using transfertest::SeenEvent;
using transfertest::transferCode;
using transfertest::TransferTest;
using transfertest::variedBytes;

namespace {

constexpr int kReceiveFailed = 56;

std::string chunkedAnswer(std::string const& bytes) {
  char size[32];
  std::snprintf(size, sizeof size, "%zx", bytes.size());
  return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(size) + "\r\n" + bytes + "\r\n0\r\n\r\n";
}

}  // namespace

class DownloadEnd : public TransferTest {};

TEST_F(DownloadEnd, OverTlsABodyWithoutALengthMustEndWithTheTlsClose) {
  standin::trustTestCa(cloud.caFile());
  std::string const bytes = variedBytes(4u << 20);
  struct Case {
    char const* name;
    standin::Reply get;
    int status;
  };
  Case const cases[] = {
      {"no length, closed with close_notify", {.body = bytes, .noLength = true}, 0},
      {"no length, cut without close_notify", {.body = bytes, .noLength = true, .noTlsClose = true}, kReceiveFailed},
      {"a length, closed without close_notify", {.body = bytes, .close = true, .noTlsClose = true}, 0},
      {"chunked, closed without close_notify", {.raw = chunkedAnswer(bytes), .noTlsClose = true}, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    cloud.reset();
    cloud.route("HEAD", "/f", standin::Reply{.noLength = true});  // the HEAD tells no length
    cloud.route("GET", "/f", c.get);
    std::string const target = file("kept", "the old file");
    Host local;
    SeenEvent const done =
        downloadOnFreshThreads(local, cloud.url("/f", standin::Listener::Https, "localhost"), target);
    EXPECT_EQ(done.isError, c.status == 0 ? 0 : 1);
    EXPECT_EQ(done.code, transferCode(c.status));
    EXPECT_TRUE(read(target) == (c.status == 0 ? bytes : "the old file"));
    EXPECT_EQ(entries(), std::vector<std::string>{"kept"});
  }
}
