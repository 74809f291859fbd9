// downloadFile end to end: HEAD, GET into the local file, MD5 check, one event 9, and the old
// file kept whenever the download does not succeed.
#include "md5_text.h"
#include "transfer_fixture.h"

#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/transfer/ctrl_impl.h>

#include <algorithm>
#include <atomic>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

using transfertest::Host;
using transfertest::md5Hex;
using transfertest::transferCode;
using transfertest::TransferTest;

using namespace transfertest::names;

class Download : public TransferTest {
 protected:
  Ctrl* download(std::string const& path, std::string const& target, std::string const& md5 = "",
                 unsigned int requestID = 7) {
    std::string const url = cloud.url(path);
    return client->downloadFile(url.c_str(), target.c_str(), md5.c_str(), requestID, 5, 0);
  }
};

TEST_F(Download, WritesTheFileReportsProgressAndEndsWithOneEvent) {
  std::string const bytes(300000, 'q');
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/a.bin", bytes);
  std::string const target = (dir / "sub" / "dir" / "a.bin").string();  // directories are made
  Ctrl* ctrl = download("/bucket/a.bin", target, md5Hex(bytes), 4294967295u);
  ASSERT_NE(ctrl, nullptr);
  auto const done = host.waitEvent(kDownloadDone);
  pool.waitIdle();
  EXPECT_EQ(done.isError, 0);
  EXPECT_EQ(done.code, 0x08000000);
  EXPECT_EQ(done.values.at("requestID"), "-1");
  EXPECT_EQ(read(target), bytes);
  EXPECT_EQ(host.order(), (std::vector<int>{Host::kProgress, kDownloadDone}));
  auto const progress = host.progress();
  EXPECT_EQ(progress.back().type, 1);
  EXPECT_EQ(progress.back().requestID, -1);
  EXPECT_EQ(progress.back().dlnow, static_cast<std::int64_t>(bytes.size()));
  auto const seen = cloud.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "HEAD");
  EXPECT_EQ(seen[1].method, "GET");
  EXPECT_EQ(std::filesystem::directory_iterator(dir / "sub" / "dir")->path().filename(), "a.bin");
  ctrl->release();
}

// Bodies larger than what the writer hands over at once: the digest and the file still see
// every byte, in order.
TEST_F(Download, ALargeBodyKeepsItsMD5AndItsBytes) {
  std::string bytes;
  for (int i = 0; bytes.size() < (5u << 20) + 123; ++i) bytes += std::to_string(i) + ",";
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/large", bytes);
  std::string const target = (dir / "large").string();
  Ctrl* ctrl = client->downloadFile(cloud.url("/bucket/large").c_str(), target.c_str(), md5Hex(bytes).c_str(), 1, 5,
                                    16 << 10);
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, 0x08000000);
  pool.waitIdle();
  EXPECT_TRUE(read(target) == bytes);
  ctrl->release();
}

TEST_F(Download, MD5IsComparedWithoutRegardToCase) {
  std::string const bytes = "some bytes";
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/b", bytes);
  Ctrl* ctrl = download("/bucket/b", (dir / "b").string(), md5Hex(bytes, "0123456789ABCDEF"));
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, 0x08000000);
  pool.waitIdle();
  ctrl->release();
}

// Every failure: the right status, the file that was there before untouched, nothing left over.
// Success needs an HTTP status of 200 on the HEAD and on the GET, the length the HEAD
// announced, and the expected MD5 when one is given.
TEST_F(Download, AFailedDownloadKeepsTheOldFile) {
  struct Case {
    char const* name;
    std::function<void(standin::StandInCloud&)> serve;  // what answers at /f
    bool withMd5;
    int status;
  };
  std::string const bytes(200000, 'n');
  // libcurl reads a status line it does not understand as no status at all, without an error.
  std::string const noStatus = "HTTP/200 200 OK\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n\r\n";
  Case const cases[] = {
      {"HEAD answers 404", [](auto& c) { c.bucket("/"); }, false, 404},
      {"MD5 mismatch",
       [&](auto& c) {
         c.bucket("/");
         c.putObject("/f", bytes + "x");
       },
       true, -1000},
      {"GET answers 404 with an MD5 given",
       [](auto& c) {
         c.route("HEAD", "/f", standin::Reply{});
         c.route("GET", "/f", standin::Reply{.status = 404});
       },
       true, -1000},
      {"GET answers 500", [](auto& c) {
         c.route("HEAD", "/f", standin::Reply{});
         c.route("GET", "/f", standin::Reply{.status = 500});
       },
       false, 22},
      {"cut in mid-body", [&](auto& c) { c.route("*", "/f", standin::Reply{.body = bytes, .cutAfter = 1000}); },
       false, 18},
      {"no such host port", [](auto&) {}, false, 7},
      {"HEAD without an HTTP status", [&](auto& c) { c.route("HEAD", "/f", standin::Reply{.raw = noStatus}); },
       false, 8},
      {"HEAD without an HTTP status, MD5 given",
       [&](auto& c) { c.route("HEAD", "/f", standin::Reply{.raw = noStatus}); }, true, 8},
      // The bytes are right and their MD5 matches: without a status they still are no success.
      {"GET without an HTTP status, MD5 given",
       [&](auto& c) {
         c.route("HEAD", "/f", standin::Reply{.body = bytes});
         c.route("GET", "/f", standin::Reply{.raw = noStatus + bytes});
       },
       true, 8},
      {"GET without an HTTP status",
       [&](auto& c) {
         c.route("HEAD", "/f", standin::Reply{.body = bytes});
         c.route("GET", "/f", standin::Reply{.raw = noStatus + bytes});
       },
       false, 8},
      {"cut short on a closed connection",
       [&](auto& c) {
         c.route("HEAD", "/f", standin::Reply{.body = bytes});
         c.route("GET", "/f", standin::Reply{.body = bytes.substr(0, 150000), .noLength = true});
       },
       false, 18},
      {"GET announces more than the HEAD",
       [&](auto& c) {
         c.route("HEAD", "/f", standin::Reply{.body = bytes.substr(0, 1000)});
         c.route("GET", "/f", standin::Reply{.body = bytes});
       },
       false, 63},
      {"endless body", [&](auto& c) {
         c.route("HEAD", "/f", standin::Reply{.body = bytes});
         c.route("GET", "/f", standin::Reply{.endless = true});
       },
       false, 63},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    cloud.reset();
    c.serve(cloud);
    std::string const target = file("kept", "the old file");
    std::string const url = c.status == 7 ? "http://127.0.0.1:1/f" : cloud.url("/f");
    std::string const md5 = c.withMd5 ? md5Hex(bytes) : "";
    Host local;
    ICloudClient* other = cloud_newCloudClient(&local, &pool);
    Ctrl* ctrl = other->downloadFile(url.c_str(), target.c_str(), md5.c_str(), 1, 5, 0);
    auto const done = local.waitEvent(kDownloadDone);
    pool.waitIdle();
    EXPECT_EQ(done.isError, 1);
    EXPECT_EQ(done.code, transferCode(c.status));
    EXPECT_TRUE(read(target) == "the old file");  // (a long file would flood the output)
    EXPECT_EQ(entries(), std::vector<std::string>{"kept"});
    ctrl->release();
    other->release();
  }
}

// The file is the bytes the storage holds, which its MD5 and the announced length describe: no
// content encoding is asked for, and one the server applies anyway is not undone (a small
// compressed answer would otherwise become a file of any size).
TEST_F(Download, TheFileIsTheStoredBytesWhateverTheirEncoding) {
  cloud.route("*", "/z", standin::Reply{.repeatCount = 8u << 20, .repeatByte = '\0', .gzip = true});
  HttpClient raw;  // what the server sends, as it sends it
  raw.DisableCompressions();
  raw.SetUrl(cloud.url("/z"), 10000);
  std::string stored;
  raw.Request([&](int, std::istream& in, unsigned long, HeaderMap const&,
                  std::string const&) { stored.assign(std::istreambuf_iterator<char>(in), {}); },
              HttpClient::GET, false, nullptr, 0, nullptr, false);
  ASSERT_GT(stored.size(), 2u);
  ASSERT_LT(stored.size(), 1u << 20);
  cloud.reset();
  cloud.route("*", "/z", standin::Reply{.repeatCount = 8u << 20, .repeatByte = '\0', .gzip = true});

  for (bool withMd5 : {false, true}) {
    SCOPED_TRACE(withMd5 ? "with MD5" : "without MD5");
    std::string const target = (dir / "z.bin").string();
    std::string const md5 = withMd5 ? md5Hex(stored) : "";
    Host local;
    ICloudClient* other = cloud_newCloudClient(&local, &pool);
    Ctrl* ctrl = other->downloadFile(cloud.url("/z").c_str(), target.c_str(), md5.c_str(), 1, 5, 0);
    EXPECT_EQ(local.waitEvent(kDownloadDone).code, 0x08000000);
    pool.waitIdle();
    EXPECT_TRUE(read(target) == stored);
    ctrl->release();
    other->release();
  }
  for (auto const& request : cloud.requestsTo("/z")) EXPECT_FALSE(request.header("Accept-Encoding")) << request.method;
}

// A download over an existing file keeps that file's permission bits (a private file stays
// private); a new file gets the bits any file made here gets.
TEST_F(Download, AReplacedFileKeepsItsPermissionBits) {
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/p", "new bytes");
  auto const modeOf = [](std::string const& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
  };
  using std::filesystem::perms;
  for (perms const mode : {perms(0600), perms(0640), perms(0444), perms(0755)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::string const target = file("p", "old bytes");
    std::filesystem::permissions(target, mode);
    Host local;
    ICloudClient* other = cloud_newCloudClient(&local, &pool);
    Ctrl* ctrl = other->downloadFile(cloud.url("/bucket/p").c_str(), target.c_str(), "", 1, 5, 0);
    EXPECT_EQ(local.waitEvent(kDownloadDone).code, 0x08000000);
    pool.waitIdle();
    EXPECT_EQ(read(target), "new bytes");
    EXPECT_EQ(modeOf(target), mode);
    ctrl->release();
    other->release();
    std::filesystem::remove(target);
  }
  std::string const fresh = (dir / "fresh").string();
  Ctrl* ctrl = download("/bucket/p", fresh);
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, 0x08000000);
  pool.waitIdle();
  EXPECT_EQ(modeOf(fresh), modeOf(file("sibling", "")));
  ctrl->release();
}

// A download that is killed leaves its hidden temporary file; the next download to the same
// target removes those whose process has ended, and leaves every other file alone. A writer
// holds a lock on its file: a process of another PID namespace (a sandboxed host sharing the
// folder) seems to have ended by its number, and its file is kept all the same while it holds
// the lock.
TEST_F(Download, PartialFilesOfKilledDownloadsDoNotPileUp) {
  pid_t const ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  std::string const gone = std::to_string(ended);
  std::string const running = std::to_string(getppid());
  for (std::string const& name : {".t.bin.part-" + gone + "-0-0", ".t.bin.part-" + gone + "-17-3"})
    file(name, "left by a killed download");
  std::string const locked = ".t.bin.part-" + gone + "-5-0";
  std::vector<std::string> kept = {".t.bin.part-" + running + "-0-0",  // a download still running
                                   locked,  // one of another PID namespace, still running
                                   ".t.bin.part-notes", ".t.bin.part-" + gone + "-x-0", ".other.part-" + gone + "-0-0",
                                   "t.bin"};
  for (std::string const& name : kept) file(name, "someone else's");
  // Its writer's lock, held through an open file description of its own.
  int const writer = ::open((dir / locked).c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/t", "downloaded");
  Ctrl* ctrl = download("/bucket/t", (dir / "t.bin").string());
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, 0x08000000);
  pool.waitIdle();
  auto names = entries();
  std::sort(names.begin(), names.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names, kept);
  EXPECT_EQ(read((dir / "t.bin").string()), "downloaded");
  ctrl->release();
  ::close(writer);
}

// The partial file is opened by its name once, when it is made exclusively; the bytes go
// through that descriptor. In a folder another user may write to, its name may be turned into
// a link to some other file meanwhile: that file is neither written nor put at the target.
TEST_F(Download, ThePartialFileIsReachedByItsNameOnlyWhenMade) {
  int const watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // Closes too: the kernel merges an event into the unread one before it when both are alike.
  ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_OPEN | IN_CLOSE), 0);
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/o", "downloaded");
  Ctrl* ctrl = download("/bucket/o", (dir / "o.bin").string());
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, 0x08000000);
  pool.waitIdle();
  ctrl->release();
  int opens = 0;
  alignas(inotify_event) char events[64 * 1024];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (char const* at = events; at < events + n;) {
      auto const* event = reinterpret_cast<inotify_event const*>(at);
      if ((event->mask & IN_OPEN) != 0 && event->len > 0 && std::string_view(event->name).find(".part-") != std::string_view::npos) ++opens;
      at += sizeof(inotify_event) + event->len;
    }
  ::close(watch);
  EXPECT_EQ(opens, 1);

  // The name is turned into a link while the HEAD is answered, after the file was made.
  std::string const victim = file("victim", "another user's file");
  cloud.route("HEAD", "/late", standin::Reply{.body = "downloaded", .delayMs = 300});
  cloud.route("GET", "/late", standin::Reply{.body = "downloaded"});
  std::atomic<bool> turned{false};
  std::jthread attacker([&](std::stop_token stop) {
    while (!stop.stop_requested() && !turned) {
      for (auto const& e : std::filesystem::directory_iterator(dir)) {
        std::string const name = e.path().filename().string();
        if (name.rfind(".l.bin.part-", 0) != 0) continue;
        std::filesystem::path const link = dir / "link";
        std::filesystem::create_symlink(victim, link);
        std::filesystem::rename(link, e.path());
        turned = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::string const target = (dir / "l.bin").string();
  Ctrl* late = download("/late", target);
  auto const done = host.waitEvent(kDownloadDone);
  pool.waitIdle();
  attacker.request_stop();
  attacker.join();
  ASSERT_TRUE(turned);
  EXPECT_EQ(read(victim), "another user's file");
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  late->release();
  (void)done;
}

TEST_F(Download, AFailedDownloadToANewPathLeavesNothing) {
  cloud.bucket("/bucket/");
  Ctrl* ctrl = download("/bucket/missing", (dir / "new").string());
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, transferCode(404));
  pool.waitIdle();
  EXPECT_TRUE(entries().empty());
  ctrl->release();
}

TEST_F(Download, AWriteThatFailsFailsTheDownload) {
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/big", std::string(6u << 20, 'w'));
  Ctrl* ctrl = download("/bucket/big", "/dev/full");
  auto const done = host.waitEvent(kDownloadDone);
  pool.waitIdle();
  EXPECT_EQ(done.isError, 1);
  EXPECT_EQ(done.code, transferCode(23));
  // The device is written in place, never replaced by a file.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  ctrl->release();
}

TEST_F(Download, AnUnwritableFolderGivesMinusOne) {
  std::string const blocker = file("plain", "x");
  Ctrl* ctrl = download("/bucket/x", blocker + "/below/x");
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, transferCode(-1));
  pool.waitIdle();
  EXPECT_TRUE(cloud.requests().empty());
  ctrl->release();
}

TEST_F(Download, NullTextsReturnNullAndSendNothing) {
  std::string const url = cloud.url("/x");
  std::string const path = (dir / "x").string();
  EXPECT_EQ(client->downloadFile(nullptr, path.c_str(), "", 1, 1, 0), nullptr);
  EXPECT_EQ(client->downloadFile(url.c_str(), nullptr, "", 1, 1, 0), nullptr);
  EXPECT_EQ(client->downloadFile(url.c_str(), path.c_str(), nullptr, 1, 1, 0), nullptr);
  pool.waitIdle();
  EXPECT_TRUE(host.events().empty());
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(Download, AJobThePoolRefusesStillEndsWithEvent9) {
  pool.refuse();
  Ctrl* ctrl = download("/bucket/x", (dir / "x").string(), "", 12);
  ASSERT_NE(ctrl, nullptr);
  auto const events = host.events();  // sent before downloadFile returned
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kDownloadDone);
  EXPECT_EQ(events[0].isError, 1);
  EXPECT_EQ(events[0].code, transferCode(-1));
  EXPECT_EQ(events[0].values.at("requestID"), "12");
  ctrl->release();
}

// The host may release the client while a download waits in its own pool: the job then finds
// the client gone and touches nothing of it.
TEST_F(Download, AJobThatOutlivesItsClientDoesNothing) {
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/late", "late");
  pool.holdJobs(true);
  Ctrl* ctrl = download("/bucket/late", (dir / "late").string());
  client->release();
  client = nullptr;
  pool.holdJobs(false);
  pool.waitIdle();
  EXPECT_TRUE(host.events().empty());
  EXPECT_TRUE(cloud.requests().empty());
  ctrl->release();
}

// Releasing the client while a download runs waits for it; the completion still arrives.
TEST_F(Download, ReleasingTheClientDuringADownloadWaitsForItsEnd) {
  cloud.route("HEAD", "/slow", standin::Reply{.body = "slow"});  // announces the length only
  cloud.route("GET", "/slow", standin::Reply{.body = "slow", .delayMs = 300});
  std::atomic<bool> started{false};
  host.onProgress = [&](ProgressResponse const&) { started = true; };
  Ctrl* ctrl = download("/slow", (dir / "slow").string());
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  client->release();
  client = nullptr;
  auto const events = host.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 0x08000000);
  ctrl->release();
}

class DownloadControl : public Download {};

TEST_F(DownloadControl, StopBeforeTheStartEndsItWith42) {
  cloud.bucket("/bucket/");
  cloud.putObject("/bucket/s", std::string(5000, 's'));
  pool.holdJobs(true);
  std::string const target = file("s", "old");
  Ctrl* ctrl = download("/bucket/s", target);
  EXPECT_TRUE(ctrl->stop());
  EXPECT_FALSE(ctrl->pause());  // nothing set up yet
  pool.holdJobs(false);
  auto const done = host.waitEvent(kDownloadDone);
  pool.waitIdle();
  EXPECT_EQ(done.code, transferCode(42));
  EXPECT_TRUE(host.progress().empty());
  EXPECT_EQ(read(target), "old");
  ctrl->release();
}

TEST_F(DownloadControl, StopDuringTheTransferEndsItWith42) {
  standin::Reply slow{.repeatCount = 200u << 20};
  cloud.route("*", "/slow", slow);
  std::atomic<Ctrl*> running{nullptr};
  host.onProgress = [&](ProgressResponse const& p) {
    if (p.dlnow > 0)
      if (Ctrl* c = running.exchange(nullptr)) c->stop();
  };
  Ctrl* ctrl = download("/slow", (dir / "slow").string(), std::string(32, 'A'));  // 42 wins over the MD5
  running = ctrl;
  auto const done = host.waitEvent(kDownloadDone);
  pool.waitIdle();
  EXPECT_EQ(done.code, transferCode(42));
  EXPECT_LT(host.progress().back().dlnow, 200 << 20);
  EXPECT_TRUE(entries().empty());
  ctrl->release();
}

TEST_F(DownloadControl, PauseHoldsTheBytesAndResumeFinishes) {
  std::size_t const size = 64u << 20;
  cloud.route("*", "/big", standin::Reply{.repeatCount = size});
  std::atomic<Ctrl*> running{nullptr};
  std::atomic<bool> paused{false};
  host.onProgress = [&](ProgressResponse const& p) {
    if (p.dlnow > 0 && !paused)
      if (Ctrl* c = running.load()) paused = c->pause();
  };
  Ctrl* ctrl = download("/big", (dir / "big").string());
  running = ctrl;
  while (!paused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto const before = host.progress().back().dlnow;
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  auto const after = host.progress().back().dlnow;
  EXPECT_EQ(before, after) << "bytes arrived while paused";
  EXPECT_LT(after, static_cast<std::int64_t>(size));
  EXPECT_TRUE(ctrl->resume());
  auto const done = host.waitEvent(kDownloadDone);
  pool.waitIdle();
  EXPECT_EQ(done.code, 0x08000000);
  EXPECT_EQ(std::filesystem::file_size(dir / "big"), size);
  ctrl->release();
}

// The stall rule, with a limit short enough for a test; the handle is driven on this thread.
class DownloadStall : public Download {
 protected:
  int run(std::string const& path, std::function<void(Ctrl&)> const& during = nullptr) {
    auto* owner = dynamic_cast<CloudClient*>(client);
    Ctrl ctrl(owner);
    ctrl.impl()->setStallLimit(std::chrono::milliseconds(400));
    std::thread control;
    if (during) control = std::thread([&] { during(ctrl); });
    ctrl.impl()->Download(cloud.url(path), (dir / "stall").string(), "", 3, 5, 0, false);
    if (control.joinable()) control.join();
    return host.waitEvent(kDownloadDone).code;
  }
};

TEST_F(DownloadStall, AServerThatStopsSendingEndsWithStatus6) {
  cloud.route("HEAD", "/stall", standin::Reply{});
  cloud.route("GET", "/stall", standin::Reply{.body = "late", .delayMs = 3000});
  auto const start = std::chrono::steady_clock::now();
  EXPECT_EQ(run("/stall"), transferCode(6));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

// A peer that sends a few bytes now and then moves the count, but not enough: that is a stall.
TEST_F(DownloadStall, ATrickleEndsWithStatus6) {
  cloud.route("HEAD", "/stall", standin::Reply{.repeatCount = 3000});
  // 150 bytes a second: the whole body would take 20 s.
  cloud.route("GET", "/stall", standin::Reply{.repeatCount = 3000, .trickleBytes = 15, .trickleMs = 100});
  auto const start = std::chrono::steady_clock::now();
  EXPECT_EQ(run("/stall"), transferCode(6));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(DownloadStall, TheClockStartsWithTheTransferNotWithTheHandle) {
  cloud.route("*", "/stall", standin::Reply{.body = "fine"});
  auto* owner = dynamic_cast<CloudClient*>(client);
  Ctrl ctrl(owner);
  ctrl.impl()->setStallLimit(std::chrono::milliseconds(200));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a long wait in the queue
  EXPECT_TRUE(ctrl.impl()->Download(cloud.url("/stall"), (dir / "ok").string(), "", 3, 5, 0, false));
  EXPECT_EQ(read((dir / "ok").string()), "fine");
}

TEST_F(DownloadStall, APauseLongerThanTheLimitEndsTheTransfer) {
  cloud.route("*", "/stall", standin::Reply{.repeatCount = 64u << 20});
  std::atomic<Ctrl*> running{nullptr};
  host.onProgress = [&](ProgressResponse const& p) {
    if (p.dlnow > 0)
      if (Ctrl* c = running.exchange(nullptr)) c->pause();
  };
  EXPECT_EQ(run("/stall", [&](Ctrl& c) { running = &c; }), transferCode(6));
}
