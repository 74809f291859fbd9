// With the transfer trace on, a file transfer's body is traced as its size only: none of its
// bytes reach the host's log, while the header lines still do (masked) and the bodies of the
// service's own requests are traced as ever.
#include "trace_records.h"
#include "transfer_fixture.h"

#include <skyrest/http/http_client.h>

#include <algorithm>
#include <string_view>

using namespace transfertest::names;

namespace {

// A body that would show in any record holding a piece of it, and that holds what the masking
// would otherwise act on.
std::string fileBytes(std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += "FILE-BYTES {\"password\":\"p\"} token=t\r\n";
  bytes.resize(size);
  return bytes;
}

class FileBodyTrace : public transfertest::TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    cloud_setupApi(&transfertest::keepTraceRecord, 1);
    // A client made now takes the trace over into the transport.
    traced = cloud_newCloudClient(&host, &pool);
    traced->config()->updateToken("tok", 0);
    cloud.bucket("/bucket/");
  }
  void TearDown() override {
    pool.waitIdle();
    traced->release();
    HttpClient::SetVerbose(nullptr);
    TransferTest::TearDown();
    cloud_shutdownApi();
  }

  static bool anyHolds(std::vector<std::string> const& texts, std::string_view part) {
    return std::any_of(texts.begin(), texts.end(), [&](std::string const& t) { return t.find(part) != std::string::npos; });
  }
  static void expectNoBodyByte(std::vector<std::string> const& texts) {
    for (auto const& text : texts) EXPECT_EQ(text.find("FILE-BYTES"), std::string::npos) << text.substr(0, 200);
  }

  ICloudClient* traced = nullptr;
};

}  // namespace

TEST_F(FileBodyTrace, ADownloadTracesItsHeadersAndTheSizeOfItsBody) {
  std::string const bytes = fileBytes((3u << 20) + 17);
  cloud.putObject("/bucket/down.bin", bytes);
  std::string const target = (dir / "down.bin").string();
  Ctrl* ctrl = traced->downloadFile(cloud.url("/bucket/down.bin?X-Amz-Signature=SIG").c_str(), target.c_str(), "",
                                    1, 5, 16 << 10);
  EXPECT_EQ(host.waitEvent(kDownloadDone).code, 0x08000000);
  pool.waitIdle();
  ctrl->release();
  EXPECT_TRUE(read(target) == bytes);

  auto const texts = transfertest::traceRecords();
  expectNoBodyByte(texts);
  EXPECT_TRUE(anyHolds(texts, "HEAD /bucket/down.bin?X-Amz-Signature=*** "));
  EXPECT_TRUE(anyHolds(texts, "GET /bucket/down.bin?X-Amz-Signature=*** "));
  EXPECT_TRUE(anyHolds(texts, "Content-Length: " + std::to_string(bytes.size())));  // a reply header
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "[file body: " + std::to_string(bytes.size()) + " bytes]"), 1);
}

TEST_F(FileBodyTrace, AnUploadTracesItsHeadersAndTheSizeOfItsBody) {
  std::string const bytes = fileBytes((3u << 20) + 5);
  cloud.route("POST", kLockPath,
              json(R"({"code":1,"data":{"id":1,"preSignUrl":")" + cloud.url("/bucket/up.bin") + R"("}})"));
  cloud.route("POST", kConfirmPath, json(R"({"code":1,"data":{"id":2}})"));
  Ctrl* ctrl = traced->uploadFile("up.bin", file("local.bin", bytes).c_str(), 1, 0, 0, 0, nullptr, 0);
  EXPECT_EQ(host.waitEvent(kConfirm).isError, 0);
  pool.waitIdle();
  ctrl->release();
  EXPECT_TRUE(cloud.object("/bucket/up.bin").value_or("") == bytes);

  auto const texts = transfertest::traceRecords();
  expectNoBodyByte(texts);
  EXPECT_TRUE(anyHolds(texts, "PUT /bucket/up.bin HTTP/1.1"));
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "[file body: " + std::to_string(bytes.size()) + " bytes]"), 1);
  // The service's requests around the PUT keep their traced bodies.
  EXPECT_TRUE(anyHolds(texts, R"("name":"up.bin")"));
  EXPECT_TRUE(anyHolds(texts, R"("user_lock_space_id":1)"));
}
