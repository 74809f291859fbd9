// The host may release the client inside one of a transfer's own progress reports or events.
// The transfer then goes on without a word: no further report, no completion event, no later
// step of the upload chain, and nothing of the released client is touched (AddressSanitizer
// sees any use of it).
#include "transfer_fixture.h"

#include <atomic>
#include <cstdint>
#include <utility>

using transfertest::TransferTest;

namespace {

constexpr int kLock = 5, kUnlock = 6, kConfirm = 7, kUpload = 8, kDownloadDone = 9;
constexpr char kLockPath[] = "/v2/cloud_storage/lockStorageSpace";
constexpr char kConfirmPath[] = "/v2/profile/newUploadFile";
constexpr char kUnlockPath[] = "/v2/cloud_storage/unlockStorageSpace";

}  // namespace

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

TEST_F(ClientRelease, InsideTheLockEventNoPutGoesOut) {
  host.onEvent = [this](transfertest::SeenEvent const& e) {
    if (e.type == kLock) releaseOnce();
  };
  Ctrl* ctrl = owner.load()->uploadFile("up.bin", file("up.bin", "abc").c_str(), 3, 0, 0, 0, nullptr, 0);
  ASSERT_NE(ctrl, nullptr);
  host.waitEvent(kLock);
  pool.waitIdle();
  EXPECT_EQ(owner.load(), nullptr);
  EXPECT_EQ(host.order(), std::vector<int>{kLock});
  EXPECT_TRUE(cloud.requestsTo("/bucket/up.bin").empty());
  EXPECT_TRUE(cloud.requestsTo(kUnlockPath).empty());
  ctrl->release();
}

// Released inside the upload's own completion event: the chain's next step is not sent for a
// client that is gone.
TEST_F(ClientRelease, InsideTheUploadEventNoConfirmationGoesOut) {
  host.onEvent = [this](transfertest::SeenEvent const& e) {
    if (e.type == kUpload) releaseOnce();
  };
  Ctrl* ctrl = owner.load()->uploadFile("up.bin", file("up.bin", "abc").c_str(), 3, 0, 0, 0, nullptr, 0);
  ASSERT_NE(ctrl, nullptr);
  host.waitEvent(kUpload);
  pool.waitIdle();
  EXPECT_EQ(owner.load(), nullptr);
  EXPECT_EQ(host.order(), (std::vector<int>{kLock, transfertest::Host::kProgress, kUpload}));
  EXPECT_TRUE(cloud.requestsTo(kConfirmPath).empty());
  EXPECT_TRUE(cloud.requestsTo(kUnlockPath).empty());
  ctrl->release();
}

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
