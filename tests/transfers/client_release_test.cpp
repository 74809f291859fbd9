// The host may release the client inside one of a transfer's own progress reports or events.
// The transfer then goes on without a word: no further report, no completion event, no later
// step of the upload chain, and nothing of the released client is touched (AddressSanitizer
// sees any use of it).
#include "transfer_fixture.h"

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using transfertest::TransferTest;

using namespace transfertest::names;

class ClientRelease : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    owner = std::exchange(client, nullptr);  // released by the test, inside the host's calls
    cloud.bucket("/bucket/");
    cloud.route("POST", kLockPath,
                json(R"({"code":1,"data":{"id":42,"preSignUrl":")" + cloud.url("/bucket/up.bin") + R"("}})"));
    cloud.route("POST", kConfirmPath, json(R"({"code":1,"data":{"id":555}})"));
    cloud.route("POST", kUnlockPath, json(R"({"code":1,"data":""})"));
  }
  void TearDown() override {
    if (ICloudClient* left = owner.exchange(nullptr)) left->release();
    TransferTest::TearDown();
  }

  // Releases the client, once; the number of reports the host had by then.
  void releaseOnce() {
    if (ICloudClient* c = owner.exchange(nullptr)) {
      reportsAtRelease = host.progress().size();
      c->release();
    }
  }

  // The host releases the client at the first report of a transfer that has begun and goes on.
  void releaseDuringTheTransfer(std::int64_t size, bool upload) {
    host.onProgress = [this, size, upload](ProgressResponse const& p) {
      std::int64_t const now = upload ? p.ulnow : p.dlnow;
      if (now > 0 && now < size) releaseOnce();
    };
  }

  void expectSilenceAfterTheRelease() {
    EXPECT_EQ(owner.load(), nullptr) << "the client was not released";
    EXPECT_EQ(host.progress().size(), reportsAtRelease) << "a report reached the released client";
  }

  std::atomic<ICloudClient*> owner{nullptr};
  std::size_t reportsAtRelease = 0;
};

TEST_F(ClientRelease, InsideADownloadsReportTheDownloadGoesOnSilently) {
  std::size_t const size = 24u << 20;
  cloud.route("*", "/big", standin::Reply{.repeatCount = size, .repeatByte = 'd'});
  releaseDuringTheTransfer(static_cast<std::int64_t>(size), false);
  std::string const target = (dir / "big").string();
  Ctrl* ctrl = owner.load()->downloadFile(cloud.url("/big").c_str(), target.c_str(), "", 1, 5, 0);
  ASSERT_NE(ctrl, nullptr);
  pool.waitIdle();
  expectSilenceAfterTheRelease();
  EXPECT_TRUE(host.events().empty());
  // The host asked for the file; it is there, whole.
  EXPECT_EQ(std::filesystem::file_size(target), size);
  ctrl->release();
}

TEST_F(ClientRelease, InsideAnUploadsReportThePutEndsTheChain) {
  std::string const bytes(24u << 20, 'u');
  releaseDuringTheTransfer(static_cast<std::int64_t>(bytes.size()), true);
  Ctrl* ctrl = owner.load()->uploadFile("up.bin", file("up.bin", bytes).c_str(), 3, 0, 0, 0, nullptr, 0);
  ASSERT_NE(ctrl, nullptr);
  host.waitEvent(kLock);
  pool.waitIdle();
  expectSilenceAfterTheRelease();
  EXPECT_EQ(host.order(), (std::vector<int>{kLock, transfertest::Host::kProgress}));
  EXPECT_TRUE(cloud.object("/bucket/up.bin").value_or("") == bytes);
  EXPECT_TRUE(cloud.requestsTo(kConfirmPath).empty());
  EXPECT_TRUE(cloud.requestsTo(kUnlockPath).empty());
  ctrl->release();
}

// Released inside one of the upload chain's own events: no later step goes out for a client
// that is gone.
struct ChainEventCase {
  char const* name;
  int releasedAt;
  std::vector<int> order;  // what the host saw, ending with that event
  std::vector<std::string> notSent;
};
void PrintTo(ChainEventCase const& c, std::ostream* os) { *os << c.name; }

class ClientReleaseInChainEvent : public ClientRelease, public testing::WithParamInterface<ChainEventCase> {};

TEST_P(ClientReleaseInChainEvent, NoLaterStepGoesOut) {
  ChainEventCase const& c = GetParam();
  host.onEvent = [this, &c](transfertest::SeenEvent const& e) {
    if (e.type == c.releasedAt) releaseOnce();
  };
  Ctrl* ctrl = owner.load()->uploadFile("up.bin", file("up.bin", "abc").c_str(), 3, 0, 0, 0, nullptr, 0);
  ASSERT_NE(ctrl, nullptr);
  host.waitEvent(c.releasedAt);
  pool.waitIdle();
  EXPECT_EQ(owner.load(), nullptr);
  EXPECT_EQ(host.order(), c.order);
  for (std::string const& path : c.notSent) EXPECT_TRUE(cloud.requestsTo(path).empty()) << path;
  ctrl->release();
}

INSTANTIATE_TEST_SUITE_P(
    Events, ClientReleaseInChainEvent,
    testing::Values(ChainEventCase{"lock", kLock, {kLock}, {"/bucket/up.bin", kConfirmPath, kUnlockPath}},
                    ChainEventCase{"upload",
                                   kUpload,
                                   {kLock, transfertest::Host::kProgress, kUpload},
                                   {kConfirmPath, kUnlockPath}}),
    [](testing::TestParamInfo<ChainEventCase> const& info) { return std::string(info.param.name); });

TEST_F(ClientRelease, InsideTheDownloadEventNothingFollows) {
  cloud.putObject("/bucket/down.bin", "down");
  host.onEvent = [this](transfertest::SeenEvent const& e) {
    if (e.type == kDownloadDone) releaseOnce();
  };
  std::string const url = cloud.url("/bucket/down.bin");
  Ctrl* ctrl = owner.load()->downloadFile(url.c_str(), (dir / "down.bin").string().c_str(), "", 4, 5, 0);
  ASSERT_NE(ctrl, nullptr);
  host.waitEvent(kDownloadDone);
  pool.waitIdle();
  EXPECT_EQ(owner.load(), nullptr);
  EXPECT_EQ(read((dir / "down.bin").string()), "down");
  ctrl->release();
}
