// With the transfer trace and every log level on, a whole upload chain and a download leave
// the presigned address's credentials in no line the host or the log receives.
#include "trace_records.h"
#include "transfer_fixture.h"

#include <tracekit/capture.h>

#include <algorithm>
#include <string_view>

namespace {

class PresignedTrace : public transfertest::TransferTest {
 protected:
  void TearDown() override {
    TransferTest::TearDown();
    cloud_shutdownApi();
  }
};

TEST_F(PresignedTrace, NoSignatureOrCredentialReachesALogLine) {
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::trace);
  cloud_setupApi(&transfertest::keepTraceRecord, 1 | 2);
  cloud.bucket("/bucket/");
  std::string const presigned =
      cloud.url("/bucket/up.bin?X-Amz-Credential=CRED-SECRET-1&X-Amz-Signature=SIG-SECRET-2");
  cloud.route("POST", "/v2/cloud_storage/lockStorageSpace",
              json(R"({"code":1,"data":{"id":1,"preSignUrl":")" + presigned + R"("}})"));
  cloud.route("POST", "/v2/profile/newUploadFile", json(R"({"code":1,"data":{"id":2}})"));
  Ctrl* up = client->uploadFile("up.bin", file("local.bin", "abc").c_str(), 1, 0, 0, 0, nullptr, 0);
  host.waitEvent(7);
  std::string const address = cloud.url("/bucket/up.bin?X-Amz-Signature=SIG-SECRET-3");
  Ctrl* down = client->downloadFile(address.c_str(), (dir / "back").string().c_str(), "", 2, 5, 0);
  EXPECT_EQ(host.waitEvent(9).code, 0x08000000);
  pool.waitIdle();
  up->release();
  down->release();

  std::vector<std::string> texts = transfertest::traceRecords();
  ASSERT_FALSE(texts.empty()) << "the trace reached the host";
  bool sawPut = false;
  for (auto const& t : texts) sawPut |= t.find("PUT /bucket/up.bin?") != std::string::npos;
  EXPECT_TRUE(sawPut);
  for (auto const& record : capture.records()) texts.push_back(record.text);
  // The lines that carried the address show it masked: a trace or log without them would pass
  // the check below as well.
  auto const holds = [&](std::string_view part) {
    return std::any_of(texts.begin(), texts.end(), [&](std::string const& t) { return t.find(part) != std::string::npos; });
  };
  for (char const* line : {R"("preSignUrl":"***")", "PUT /bucket/up.bin?X-Amz-Credential=***&X-Amz-Signature=*** ",
                           "GET /bucket/up.bin?X-Amz-Signature=*** ", "field=preSignUrl"})
    EXPECT_TRUE(holds(line)) << "no record holds " << line;
  for (auto const& text : texts)
    for (char const* secret : {"CRED-SECRET-1", "SIG-SECRET-2", "SIG-SECRET-3"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text;
}

}  // namespace
