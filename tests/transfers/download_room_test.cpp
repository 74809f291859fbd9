// A download must not fill the user's disk: a body of unknown length stops short of its file
// system's reserve (a tenth, at most 1 GiB), an announced length must fit into what is free, and
// otherwise the download ends with event 9 and code 23, its partial file gone. What fits is
// downloaded as before. Every download here goes to a tmpfs of its own, so that no fault fills the machine's
// disk.
#include "md5_text.h"
#include "partial_file_hold.h"
#include "small_file_system.h"
#include "transfer_fixture.h"
#include "varied_bytes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using transfertest::Host;
using transfertest::md5Hex;
using transfertest::PartialFileHold;
using transfertest::SeenEvent;
using transfertest::SmallFileSystem;
using transfertest::transferCode;
using transfertest::TransferTest;
using transfertest::variedBytes;

using namespace transfertest::names;

namespace {

constexpr std::uint64_t kSmall = 4u << 20;
constexpr int kNoRoom = 23;
// A HEAD that answers late: the partial file is held before a byte of the GET arrives.
constexpr int kLateMs = 300;

// The head of a 200 answer that announces length bytes.
std::string headOf(std::uint64_t length) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

standin::Reply lateHeadWithoutLength() { return standin::Reply{.delayMs = kLateMs, .noLength = true}; }

}  // namespace

class DownloadRoom : public TransferTest {
 protected:
  // One download through a pool and a client made now, after the small file system, so that
  // their threads see it; local records what the host gets. Returns the completion event.
  SeenEvent download(Host& local, std::string const& path, std::string const& target, std::string const& md5 = "") {
    return downloadOnFreshThreads(local, cloud.url(path), target, md5);
  }
  // Downloads of urls into targets, all at once on a pool and clients made now; their
  // completion events, in the order of the urls.
  std::vector<SeenEvent> downloadAtOnce(std::vector<std::string> const& urls, std::vector<std::string> const& targets) {
    standin::TestTaskPool workers(static_cast<int>(urls.size()));
    std::vector<std::unique_ptr<Host>> hosts;
    std::vector<ICloudClient*> clients;
    std::vector<Ctrl*> ctrls;
    for (std::size_t i = 0; i < urls.size(); ++i) {
      hosts.push_back(std::make_unique<Host>());
      clients.push_back(cloud_newCloudClient(hosts.back().get(), &workers));
      ctrls.push_back(clients.back()->downloadFile(urls[i].c_str(), targets[i].c_str(), "", 1, 5, 0));
    }
    std::vector<SeenEvent> done;
    for (auto const& host : hosts) done.push_back(host->waitEvent(kDownloadDone, std::chrono::seconds(60)));
    workers.waitIdle();
    for (Ctrl* ctrl : ctrls) ctrl->release();
    for (ICloudClient* client : clients) client->release();
    workers.release();
    return done;
  }
  // What answers the HEAD and the GET of /f, in place of anything served before.
  void serve(standin::Reply const& head, standin::Reply const& get) {
    cloud.reset();
    cloud.route("HEAD", "/f", head);
    cloud.route("GET", "/f", get);
  }
  std::size_t gets(std::string const& path) {
    std::size_t n = 0;
    for (auto const& r : cloud.requestsTo(path)) n += r.method == "GET";
    return n;
  }
};

// Neither the HEAD nor the GET tells a length: the body may be written, but only until the
// file system's reserve is reached.
TEST_F(DownloadRoom, ABodyOfUnknownLengthStopsBeforeTheReserve) {
  struct Case {
    char const* name;
    standin::Reply get;
    std::string md5;
  };
  Case const cases[] = {
      {"endless", {.endless = true}, ""},
      // A file cut off cannot match its MD5; the host learns the cause.
      {"endless, MD5 given", {.endless = true}, std::string(32, 'a')},
      {"longer than the room, ended by the connection", {.repeatCount = 8u << 20, .noLength = true}, ""},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    serve(lateHeadWithoutLength(), c.get);
    SmallFileSystem small(kSmall);
    std::uint64_t const before = small.free();
    PartialFileHold hold(small.path());
    Host local;
    SeenEvent const done = download(local, "/f", (small.path() / "f.bin").string(), c.md5);
    EXPECT_EQ(done.isError, 1);
    EXPECT_EQ(done.code, transferCode(kNoRoom));
    EXPECT_TRUE(small.entries().empty());
    ASSERT_TRUE(hold.held());
    EXPECT_GT(hold.written(), 0u);
    EXPECT_GE(before - hold.taken(), small.reserve())
        << "wrote " << hold.written() << " bytes with " << before << " free";
  }
}

// Without a length from the HEAD, the GET's own is the file's: libcurl reads no further than it
// and fails with 18 on less; one that cannot fit is refused before a byte is written.
TEST_F(DownloadRoom, WithoutALengthFromTheHeadTheGetsOwnBoundsTheFile) {
  std::string const bytes = variedBytes(200000);
  struct Case {
    char const* name;
    standin::Reply get;
    std::string md5;
    int status;
    std::uint64_t written;
  };
  Case const cases[] = {
      {"more bytes than announced",
       {.raw = headOf(1000) + bytes.substr(0, 5000)},
       md5Hex(bytes.substr(0, 1000)),
       0,
       1000},
      {"fewer bytes than announced", {.raw = headOf(bytes.size()) + bytes.substr(0, 1000)}, "", 18, 1000},
      {"more than the file system can take, MD5 given",
       {.repeatCount = 8u << 20},
       md5Hex(std::string(8u << 20, 'x')),
       kNoRoom,
       0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    serve(lateHeadWithoutLength(), c.get);
    SmallFileSystem small(kSmall);
    PartialFileHold hold(small.path());
    std::string const target = (small.path() / "f.bin").string();
    Host local;
    SeenEvent const done = download(local, "/f", target, c.md5);
    EXPECT_EQ(done.code, transferCode(c.status));
    ASSERT_TRUE(hold.held());
    EXPECT_EQ(hold.written(), c.written);
    if (c.status == 0) {
      EXPECT_TRUE(read(target) == bytes.substr(0, 1000));
      EXPECT_EQ(small.entries(), std::vector<std::string>{"f.bin"});
    } else {
      EXPECT_TRUE(small.entries().empty());
    }
  }
}

// A length the HEAD announces that cannot fit into what its file system has free is not
// fetched: no GET, nothing left. One that fits is fetched, also where it eats into the reserve a
// body of unknown length must leave: the length bounds the file.
TEST_F(DownloadRoom, AHeadLengthThatCannotFitIsNotFetched) {
  struct Case {
    char const* name;
    std::int64_t beyondFree;  // the announced length less what is free
    int status;               // 18: fetched, and cut short by the server
  };
  Case const cases[] = {
      {"a byte more than is free", 1, kNoRoom},
      {"a MiB more than is free", 1 << 20, kNoRoom},
      {"fits, into the reserve", -(256 << 10), 18},
      {"fits with the reserve kept", -(2 << 20), 18},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    SmallFileSystem small(kSmall);
    auto const length = static_cast<std::uint64_t>(static_cast<std::int64_t>(small.free()) + c.beyondFree);
    serve({.raw = headOf(length)}, {.raw = headOf(length) + "abc"});
    Host local;
    SeenEvent const done = download(local, "/f", (small.path() / "f.bin").string());
    EXPECT_EQ(done.isError, 1);
    EXPECT_EQ(done.code, transferCode(c.status));
    EXPECT_EQ(gets("/f"), c.status == kNoRoom ? 0u : 1u);
    EXPECT_TRUE(small.entries().empty());
  }
}

// A length only the GET announces bounds the file as the HEAD's would: one that fits into what
// is free is downloaded whole, also where it eats into the reserve.
TEST_F(DownloadRoom, AGetLengthThatFitsMayTakeTheReserve) {
  SmallFileSystem small(kSmall);
  std::string const bytes = variedBytes(small.free() - small.reserve() / 2);
  serve(lateHeadWithoutLength(), {.body = bytes});
  std::string const target = (small.path() / "f.bin").string();
  Host local;
  SeenEvent const done = download(local, "/f", target, md5Hex(bytes));
  EXPECT_EQ(done.isError, 0);
  EXPECT_EQ(done.code, 0x08000000);
  EXPECT_TRUE(read(target) == bytes);
}

// A device is written in place; whatever its file system has free does not limit it.
TEST_F(DownloadRoom, ADeviceHasNoRoomLimit) {
  std::uint64_t const huge = 1ull << 40;
  serve({.raw = headOf(huge)}, {.raw = headOf(huge) + "abc"});
  cloud.route("*", "/unsized", standin::Reply{.repeatCount = 8u << 20, .noLength = true});
  Host local;
  EXPECT_EQ(download(local, "/f", "/dev/null").code, transferCode(18));
  EXPECT_EQ(gets("/f"), 1u);
  Host other;
  EXPECT_EQ(download(other, "/unsized", "/dev/null", md5Hex(std::string(8u << 20, 'x'))).code, 0x08000000);
}

// On a small file system, a download that fits with the reserve kept goes as it always has,
// whether its length is announced by both answers, by the GET only, or by neither.
TEST_F(DownloadRoom, ADownloadThatFitsIsUnchanged) {
  std::string const bytes = variedBytes(3u << 20);
  struct Case {
    char const* name;
    standin::Reply head;
    standin::Reply get;
  };
  Case const cases[] = {
      {"both announce it", {.body = bytes}, {.body = bytes}},
      {"only the GET announces it", {.noLength = true}, {.body = bytes}},
      {"neither announces it", {.noLength = true}, {.body = bytes, .noLength = true}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    serve(c.head, c.get);
    SmallFileSystem small(kSmall);
    std::string const target = (small.path() / "a.bin").string();
    Host local;
    SeenEvent const done = download(local, "/f", target, md5Hex(bytes));
    EXPECT_EQ(done.isError, 0);
    EXPECT_EQ(done.code, 0x08000000);
    EXPECT_EQ(local.order(), (std::vector<int>{Host::kProgress, kDownloadDone}));
    EXPECT_EQ(local.progress().back().dlnow, static_cast<std::int64_t>(bytes.size()));
    EXPECT_TRUE(read(target) == bytes);
    EXPECT_EQ(small.entries(), std::vector<std::string>{"a.bin"});
  }
}

// Downloads of one process into one file system share its room. Bodies of unknown length that
// run at once stop together before its reserve, not each on its own.
TEST_F(DownloadRoom, BodiesOfUnknownLengthAtOnceKeepTheReserveTogether) {
  SmallFileSystem small(16u << 20);
  std::uint64_t const before = small.free();
  // Slow enough that the two bodies are on their way at the same time.
  cloud.route("HEAD", "/f", lateHeadWithoutLength());
  cloud.route("GET", "/f", standin::Reply{.endless = true, .trickleBytes = 256u << 10, .trickleMs = 10});
  PartialFileHold hold(small.path(), true);
  std::vector<SeenEvent> const done =
      downloadAtOnce({cloud.url("/f"), cloud.url("/f")}, {(small.path() / "a.bin").string(), (small.path() / "b.bin").string()});
  for (SeenEvent const& event : done) EXPECT_EQ(event.code, transferCode(kNoRoom));
  EXPECT_TRUE(small.entries().empty());
  ASSERT_EQ(hold.held(), 2u);
  EXPECT_GE(before - hold.taken(), small.reserve()) << "wrote " << hold.written() << " bytes with " << before << " free";
}

// Announced lengths that each fit into what is free alone, but not together, are refused in the
// order they arrive: the later one is not fetched while the earlier one runs.
TEST_F(DownloadRoom, AnnouncedLengthsThatFitOnlyAloneAreRefusedInTheirOrder) {
  SmallFileSystem small(16u << 20);
  std::uint64_t const length = small.free() * 3 / 5;
  cloud.route("HEAD", "/a", standin::Reply{.raw = headOf(length)});
  cloud.route("GET", "/a", standin::Reply{.repeatCount = length, .delayMs = 1000});
  cloud.route("HEAD", "/b", standin::Reply{.raw = headOf(length)});
  cloud.route("GET", "/b", standin::Reply{.repeatCount = length});
  standin::TestTaskPool workers(2);
  Host first;
  Host second;
  ICloudClient* a = cloud_newCloudClient(&first, &workers);
  ICloudClient* b = cloud_newCloudClient(&second, &workers);
  std::string const target = (small.path() / "a.bin").string();
  Ctrl* early = a->downloadFile(cloud.url("/a").c_str(), target.c_str(), "", 1, 5, 0);
  while (gets("/a") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Ctrl* late = b->downloadFile(cloud.url("/b").c_str(), (small.path() / "b.bin").string().c_str(), "", 2, 5, 0);
  EXPECT_EQ(second.waitEvent(kDownloadDone).code, transferCode(kNoRoom));
  EXPECT_EQ(gets("/b"), 0u);
  EXPECT_EQ(first.waitEvent(kDownloadDone).code, 0x08000000);
  workers.waitIdle();
  EXPECT_EQ(std::filesystem::file_size(target), length);
  EXPECT_EQ(small.entries(), std::vector<std::string>{"a.bin"});
  early->release();
  late->release();
  a->release();
  b->release();
  workers.release();
}
