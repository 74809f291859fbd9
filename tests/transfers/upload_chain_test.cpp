// uploadFile end to end: the space lock (event 5), the PUT with its MD5/ETag check (event 8),
// then the confirmation (event 7) or the unlock (event 6).
#include "md5_text.h"
#include "transfer_fixture.h"

#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/transfer/ctrl_impl.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

using transfertest::Host;
using transfertest::md5Upper;
using transfertest::transferCode;
using transfertest::TransferTest;

using namespace transfertest::names;

class UploadChain : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    SetUp_routes();
  }
  void SetUp_routes() {
    cloud.bucket("/bucket/");
    grantLock(cloud.url("/bucket/up.bin"));
    cloud.route("POST", kConfirmPath, json(R"({"code":1,"msg":"ok","data":{"id":555,"desc":"d"}})"));
    cloud.route("POST", kUnlockPath, json(R"({"code":1,"msg":"ok","data":""})"));
  }
  void grantLock(std::string const& presigned) {
    cloud.route("POST", kLockPath,
                json(R"({"code":1,"msg":"","data":{"id":42,"url":"u","preSignUrl":")" + presigned + R"("}})"));
  }
  Ctrl* upload(std::string const& path, unsigned int requestID = 9, char const* key = nullptr) {
    return client->uploadFile("up.bin", path.c_str(), requestID, 0, 1, 77, key, 3);
  }
  // Waits for the last event of the chain and a little more, so a stray later one would show.
  std::vector<int> finish(int last) {
    host.waitEvent(last);
    pool.waitIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pool.waitIdle();
    return host.order();
  }
  static nlohmann::json body(standin::RecordedRequest const& r) { return nlohmann::json::parse(r.body); }
};

TEST_F(UploadChain, AGoodUploadLocksPutsAndConfirms) {
  std::string const bytes(200000, 'u');
  Ctrl* ctrl = upload(file("local.bin", bytes), 4294967295u, "official");
  ASSERT_NE(ctrl, nullptr);
  EXPECT_EQ(finish(kConfirm), (std::vector<int>{kLock, Host::kProgress, kUpload, kConfirm}));
  auto const events = host.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].isError, 0);
  EXPECT_EQ(events[0].code, 0x08000001);
  EXPECT_EQ(events[0].values.at("requestID"), "-1");
  EXPECT_EQ(events[1].isError, 0);
  EXPECT_EQ(events[1].code, 0x080000C8);
  EXPECT_EQ(events[1].values.at("requestID"), "-1");
  EXPECT_EQ(events[2].isError, 0);
  EXPECT_EQ(events[2].code, 0x08000001);
  EXPECT_EQ(events[2].values.at("requestID"), "4294967295");
  EXPECT_EQ(events[2].values.at("fileID"), "555");
  EXPECT_EQ(host.progress().back().type, 2);
  EXPECT_EQ(host.progress().back().ulnow, static_cast<std::int64_t>(bytes.size()));

  EXPECT_EQ(cloud.object("/bucket/up.bin").value_or(""), bytes);
  auto const lock = cloud.requestsTo(kLockPath);
  ASSERT_EQ(lock.size(), 1u);
  EXPECT_EQ(lock[0].body, R"({"is_temp_file":1,"size":200000,"name":"up.bin"})");
  EXPECT_EQ(lock[0].header("XX-Token").value_or(""), "tok");
  auto const put = cloud.requestsTo("/bucket/up.bin");
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(put[0].method, "PUT");
  EXPECT_FALSE(put[0].header("Expect").has_value());
  EXPECT_FALSE(put[0].header("XX-Token").has_value());  // credentials stay with the service
  auto const confirm = cloud.requestsTo(kConfirmPath);
  ASSERT_EQ(confirm.size(), 1u);
  EXPECT_EQ(confirm[0].body, R"({"user_lock_space_id":42,"official_file_id":77,"official_file_type":3,)"
                             R"("origin_file_md5":")" + md5Upper(bytes) + R"(","official_file_key":"official"})");
  EXPECT_TRUE(cloud.requestsTo(kUnlockPath).empty());
  ctrl->release();
}

TEST_F(UploadChain, WithoutAKeyTheOfficialFieldsStayEmpty) {
  Ctrl* ctrl = upload(file("local.bin", "abc"));
  finish(kConfirm);
  auto const confirm = cloud.requestsTo(kConfirmPath);
  ASSERT_EQ(confirm.size(), 1u);
  auto const sent = body(confirm[0]);
  EXPECT_EQ(sent["official_file_id"], 0);
  EXPECT_EQ(sent["official_file_type"], 0);
  EXPECT_EQ(sent["official_file_key"], "");
  ctrl->release();
}

// PUT failures: event 8 with the status, then the unlock of the lock's id and event 6.
TEST_F(UploadChain, AFailedPutIsFollowedByTheUnlock) {
  struct Case {
    char const* name;
    std::string bytes;
    std::function<void()> serve;
    int status;
    bool putSent;
  };
  Case const cases[] = {
      {"wrong ETag", "data", [this] { cloud.bucket("/bucket/", "d41d8cd98f00b204e9800998ecf8427e"); },
       -1000, true},
      {"empty file", "", [] {}, 26, false},
      {"refused PUT", "data",
       [this] { cloud.route("PUT", "/bucket/up.bin", standin::Reply{.status = 403}); }, 22, true},
      {"not an http address", "data", [this] { grantLock("ftp://127.0.0.1/bucket/up.bin"); }, -1,
       false},
      {"no address at all", "data", [this] { grantLock(""); }, -1, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Host local;
    ICloudClient* other = cloud_newCloudClient(&local, &pool);
    other->config()->updateToken("tok", 0);
    cloud.reset();
    SetUp_routes();
    c.serve();
    std::string const path = file("local.bin", c.bytes);
    Ctrl* ctrl = other->uploadFile("up.bin", path.c_str(), 3, 0, 0, 0, nullptr, 0);
    ASSERT_NE(ctrl, nullptr);
    local.waitEvent(kUnlock);
    pool.waitIdle();
    auto const events = local.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, kLock);
    EXPECT_EQ(events[1].type, kUpload);
    EXPECT_EQ(events[1].isError, 1);
    EXPECT_EQ(events[1].code, transferCode(c.status));
    EXPECT_EQ(events[2].type, kUnlock);
    EXPECT_EQ(events[2].isError, 0);
    EXPECT_EQ(events[2].values.at("requestID"), "3");
    auto const unlock = cloud.requestsTo(kUnlockPath);
    ASSERT_EQ(unlock.size(), 1u);
    EXPECT_EQ(unlock[0].body, R"({"id":42,"is_delete_cos":1})");
    EXPECT_EQ(cloud.requestsTo("/bucket/up.bin").size(), c.putSent ? 1u : 0u);
    EXPECT_TRUE(cloud.requestsTo(kConfirmPath).empty());
    ctrl->release();
    other->release();
  }
}

TEST_F(UploadChain, AReplyWithoutETagConfirmsWithAnEmptyMD5) {
  cloud.bucket("/bucket/", "none");
  Ctrl* ctrl = upload(file("local.bin", "abc"));
  finish(kConfirm);
  EXPECT_EQ(host.events()[1].code, 0x080000C8);
  auto const confirm = cloud.requestsTo(kConfirmPath);
  ASSERT_EQ(confirm.size(), 1u);
  EXPECT_EQ(body(confirm[0])["origin_file_md5"], "");
  ctrl->release();
}

TEST_F(UploadChain, AMissingFileOrNullTextsReturnNullAndSendNothing) {
  std::string const missing = (dir / "missing").string();
  std::string const present = file("present", "x");
  EXPECT_EQ(client->uploadFile("n", missing.c_str(), 1, 0, 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(client->uploadFile("n", nullptr, 1, 0, 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(client->uploadFile(nullptr, present.c_str(), 1, 0, 0, 0, nullptr, 0), nullptr);
  pool.waitIdle();
  EXPECT_TRUE(host.events().empty());
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(UploadChain, ARefusedLockEndsTheChain) {
  struct Case {
    char const* name;
    standin::Reply reply;
    int code;
  };
  Case const cases[] = {
      {"server code", json(R"({"code":1002,"msg":"no space"})"), 0x200003EA},
      {"HTTP status", json("", 503), 0x200001F7},
      {"not JSON", standin::Reply{.contentType = "text/html", .body = "<html>"}, 0x08000000},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Host local;
    ICloudClient* other = cloud_newCloudClient(&local, &pool);
    other->config()->updateToken("tok", 0);
    cloud.route("POST", kLockPath, c.reply);
    Ctrl* ctrl = other->uploadFile("up.bin", file("local.bin", "abc").c_str(), 3, 0, 0, 0, nullptr, 0);
    local.waitEvent(kLock);
    pool.waitIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto const events = local.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].isError, 1);
    EXPECT_EQ(events[0].code, c.code);
    EXPECT_TRUE(local.progress().empty());
    ctrl->release();
    other->release();
  }
  EXPECT_TRUE(cloud.requestsTo("/bucket/up.bin").empty());
}

// A step the pool refuses is never answered; the host still learns that the chain ended there,
// with that step's failure event, as the download does for a refused job.
TEST_F(UploadChain, AStepThePoolRefusesEndsTheChainWithItsFailureEvent) {
  struct Case {
    char const* name;
    bool refuseAtOnce;  // else once the PUT is done, so that the confirmation is refused
    std::vector<int> order;
  } const cases[] = {
      {"the space lock", true, {kLock}},
      {"the confirmation", false, {kLock, Host::kProgress, kUpload, kConfirm}},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    standin::TestTaskPool refusing(2);
    Host local;
    ICloudClient* other = cloud_newCloudClient(&local, &refusing);
    other->config()->updateToken("tok", 0);
    if (c.refuseAtOnce) refusing.refuse();
    local.onEvent = [&](transfertest::SeenEvent const& e) {
      if (e.type == kUpload) refusing.refuse();
    };
    cloud.reset();
    SetUp_routes();
    Ctrl* ctrl = other->uploadFile("up.bin", file("local.bin", "abc").c_str(), 21, 0, 0, 0, nullptr, 0);
    ASSERT_NE(ctrl, nullptr);
    int const last = c.order.back();
    EXPECT_EQ(local.waitEvent(last).type, last);
    refusing.waitIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(local.order(), c.order);
    auto const end = local.events().back();
    EXPECT_EQ(end.isError, 1);
    EXPECT_EQ(end.code, 0x0BFFFFFF);
    EXPECT_EQ(end.values.at("requestID"), "21");
    EXPECT_TRUE(cloud.requestsTo(kConfirmPath).empty());
    ctrl->release();
    other->release();
    refusing.release();
  }
}

TEST_F(UploadChain, WithoutATokenTheLockAnswersBeforeUploadFileReturns) {
  client->config()->updateToken("", 0);
  Ctrl* ctrl = upload(file("local.bin", "abc"));
  auto const events = host.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kLock);
  EXPECT_EQ(events[0].code, 0x20002711);
  EXPECT_TRUE(cloud.requests().empty());
  ctrl->release();
}

TEST_F(UploadChain, ARefusedConfirmationIsNotFollowedByAnUnlock) {
  cloud.route("POST", kConfirmPath, json(R"({"code":1003,"msg":"bad"})"));
  Ctrl* ctrl = upload(file("local.bin", "abc"));
  EXPECT_EQ(finish(kConfirm), (std::vector<int>{kLock, Host::kProgress, kUpload, kConfirm}));
  auto const confirm = host.events().back();
  EXPECT_EQ(confirm.isError, 1);
  EXPECT_EQ(confirm.code, 0x200003EB);
  EXPECT_EQ(confirm.values.at("fileID"), "0");
  EXPECT_TRUE(cloud.requestsTo(kUnlockPath).empty());
  ctrl->release();
}

// The host may release the handle inside its own completion event or while the chain runs;
// AddressSanitizer sees any use after that.
TEST_F(UploadChain, ReleasingTheHandleInsideEvent8IsSafe) {
  std::atomic<Ctrl*> handle{nullptr};
  host.onEvent = [&](transfertest::SeenEvent const& e) {
    if (e.type == kUpload)
      if (Ctrl* c = handle.exchange(nullptr)) c->release();
  };
  standin::Reply slowLock = json(R"({"code":1,"data":{"id":42,"preSignUrl":")" + cloud.url("/bucket/up.bin") + R"("}})");
  slowLock.delayMs = 200;  // the handle is stored before the chain reaches the PUT
  cloud.route("POST", kLockPath, slowLock);
  handle = upload(file("local.bin", std::string(100000, 'r')));
  EXPECT_EQ(finish(kConfirm), (std::vector<int>{kLock, Host::kProgress, kUpload, kConfirm}));
  EXPECT_EQ(handle.load(), nullptr);
}

TEST_F(UploadChain, ReleasingTheHandleBeforeTheLockAnswersIsSafe) {
  standin::Reply slowLock = json(R"({"code":1,"data":{"id":42,"preSignUrl":")" + cloud.url("/bucket/up.bin") + R"("}})");
  slowLock.delayMs = 200;
  cloud.route("POST", kLockPath, slowLock);
  upload(file("local.bin", std::string(100000, 'r')))->release();
  EXPECT_EQ(finish(kConfirm), (std::vector<int>{kLock, Host::kProgress, kUpload, kConfirm}));
}

TEST_F(UploadChain, StopBeforeThePutEndsItWith42AndUnlocks) {
  standin::Reply slowLock = json(R"({"code":1,"data":{"id":42,"preSignUrl":")" + cloud.url("/bucket/up.bin") + R"("}})");
  slowLock.delayMs = 200;
  cloud.route("POST", kLockPath, slowLock);
  Ctrl* ctrl = upload(file("local.bin", "abc"));
  EXPECT_TRUE(ctrl->stop());
  EXPECT_EQ(finish(kUnlock), (std::vector<int>{kLock, kUpload, kUnlock}));
  EXPECT_EQ(host.events()[1].code, transferCode(42));
  EXPECT_FALSE(cloud.object("/bucket/up.bin").has_value());
  ctrl->release();
}

// The handle keeps the PUT's time limit as an int; a larger limit given to uploadFile is held at
// the largest int rather than turning negative (which would mean no limit at all).
TEST_F(UploadChain, ATimeLimitBeyondAnIntIsClamped) {
  std::string const path = file("local.bin", "abc");
  pool.holdJobs(true);  // the lock stays queued: only the stored limit is looked at
  for (auto const [given, kept] : {std::pair{0u, 0}, {5000u, 5000}, {2147483647u, 2147483647},
                                   {2147483648u, 2147483647}, {4294967295u, 2147483647}}) {
    Ctrl* ctrl = client->uploadFile("up.bin", path.c_str(), 1, given, 1, 0, nullptr, 0);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->impl()->timeoutMs, kept) << given;
    ctrl->release();
  }
  pool.dropQueued();
  pool.holdJobs(false);
}

// A presigned address is a write permission: over plain http it goes out only when the service
// itself is configured on http (as in these tests), never next to an https service.
TEST_F(UploadChain, APlainHttpAddressIsRefusedWhenTheServiceIsHttps) {
  cloud_setPrefix("https://127.0.0.1:1/api");
  Ctrl ctrl(dynamic_cast<CloudClient*>(client));
  ctrl.SetUploadInfo("up.bin", "unused", 5, 0);
  std::string md5;
  EXPECT_FALSE(ctrl.impl()->Upload(cloud.url("/bucket/up.bin"), file("local.bin", "abc"), md5));
  auto const events = host.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kUpload);
  EXPECT_EQ(events[0].code, transferCode(-1));
  EXPECT_TRUE(cloud.requests().empty());
}

// A file that cannot be read to its announced size (here a folder, whose reads fail) fails the
// upload with 26 instead of sending a body that is not the file.
TEST_F(UploadChain, AReadErrorFailsThePut) {
  HttpClient http;
  std::string md5 = "stale";
  int const result = http.UploadFile(cloud.url("/bucket/dir"), dir.string(), md5, 0,
                                     [](HttpClient::progress const&) { return 0; });
  EXPECT_EQ(result, 26);
  EXPECT_EQ(md5, "");
  // Nothing but the headers went out: the server saw the connection end before any body byte.
  EXPECT_EQ(cloud.object("/bucket/dir").value_or(""), "");
}

// A file larger than what is read ahead at once: every byte goes out once, in order, and the
// MD5 of all of them matches the storage service's ETag.
TEST_F(UploadChain, ALargeFileGoesOutWholeAndMatchesItsETag) {
  std::string bytes;
  for (int i = 0; bytes.size() < (6u << 20) + 77; ++i) bytes += std::to_string(i) + ";";
  HttpClient http;
  std::string md5;
  int const result = http.UploadFile(cloud.url("/bucket/large"), file("large.bin", bytes), md5, 0,
                                     [](HttpClient::progress const&) { return 0; });
  EXPECT_EQ(result, 200);
  EXPECT_EQ(md5, md5Upper(bytes));
  EXPECT_TRUE(cloud.object("/bucket/large").value_or("") == bytes);
}
