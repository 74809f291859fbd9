// With the transfer trace on, a file transfer's body is traced as its size only: none of its
// bytes reach the host's log, while the header lines still do (masked). The bodies of the
// service's own requests and replies are traced as ever up to their first 64 KiB (masked), and a
// longer one is followed by its size.
#include "trace_records.h"
#include "transfer_fixture.h"

#include <skyrest/http/http_client.h>

#include <algorithm>
#include <numeric>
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
    transfertest::forgetTraceRecords();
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

namespace {

constexpr std::size_t kShown = 64 << 10;

class ServiceBodyTrace : public FileBodyTrace {
 protected:
  // Records since the last call, and what all of them hold.
  std::vector<std::string> newRecords() {
    auto const all = transfertest::traceRecords();
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  static std::size_t count(std::vector<std::string> const& texts, char c) {
    return std::accumulate(texts.begin(), texts.end(), std::size_t{0},
                           [&](std::size_t n, std::string const& t) { return n + std::count(t.begin(), t.end(), c); });
  }
  static std::size_t bytes(std::vector<std::string> const& texts) {
    return std::accumulate(texts.begin(), texts.end(), std::size_t{0},
                           [](std::size_t n, std::string const& t) { return n + t.size(); });
  }
  static std::size_t sizeRecords(std::vector<std::string> const& texts) {
    return static_cast<std::size_t>(
        std::count_if(texts.begin(), texts.end(), [](std::string const& t) { return t.starts_with("[body: "); }));
  }
  void reasons(standin::Reply const& reply) {
    cloud.route("*", "/portal/index/reason", reply);
    traced->reasons();
    pool.waitIdle();
  }

  std::size_t seen_ = 0;
};

}  // namespace

// Up to 64 KiB a reply is traced whole and alone; one byte more and the trace shows its first
// 64 KiB, then its size.
TEST_F(ServiceBodyTrace, AReplyIsTracedUpTo64KiBThenItsSize) {
  for (std::size_t const size : {kShown - 1, kShown, kShown + 1, std::size_t{3} << 20}) {
    SCOPED_TRACE(size);
    standin::Reply reply = json("");
    reply.repeatCount = size;
    reply.repeatByte = 'R';
    reasons(reply);
    auto const texts = newRecords();
    EXPECT_EQ(count(texts, 'R'), std::min(size, kShown));
    EXPECT_EQ(sizeRecords(texts), size > kShown ? 1u : 0u);
    if (size > kShown) EXPECT_TRUE(anyHolds(texts, "[body: " + std::to_string(size) + " bytes]"));
  }
}

// The 64 KiB are masked as ever, and a cut inside a secret hides neither the rest of the trace
// nor the record of the size.
TEST_F(ServiceBodyTrace, ABodyCutInsideASecretStaysMaskedAndTellsItsSize) {
  std::string const body = R"({"code":1,"msg":")" + std::string(40000, 'R') + R"(","data":{"token":")" +
                           std::string(200000, '~') + R"("}})";
  reasons(json(body));
  auto const texts = newRecords();
  EXPECT_EQ(count(texts, 'R'), 40000u);
  EXPECT_EQ(count(texts, '~'), 0u);
  EXPECT_TRUE(anyHolds(texts, R"("token":"***)"));
  EXPECT_TRUE(anyHolds(texts, "[body: " + std::to_string(body.size()) + " bytes]"));
}

// A server that never ends its reply fills at most 64 KiB of the trace; the exchange ends at the
// limit of a reply kept in memory.
TEST_F(ServiceBodyTrace, AReplyWithoutEndFillsAtMost64KiB) {
  standin::Reply reply = json("");
  reply.endless = true;
  reply.repeatByte = 'R';
  reasons(reply);
  auto const texts = newRecords();
  EXPECT_EQ(count(texts, 'R'), kShown);
  EXPECT_EQ(sizeRecords(texts), 1u);
  EXPECT_LT(bytes(texts), kShown + (16u << 10));
}

// A request's body is cut the same way.
TEST_F(ServiceBodyTrace, ARequestIsTracedUpTo64KiBThenItsSize) {
  cloud.route("POST", "/report", json(R"({"code":1})"));
  std::string const body(200000, 'Q');
  traced->clientReport(cloud.url("/report").c_str(), body.data(), static_cast<unsigned int>(body.size()));
  host.waitEvent(41);
  pool.waitIdle();
  ASSERT_EQ(cloud.requestsTo("/report").size(), 1u);
  EXPECT_EQ(cloud.requestsTo("/report")[0].body.size(), body.size());
  auto const texts = newRecords();
  EXPECT_EQ(count(texts, 'Q'), kShown);
  EXPECT_TRUE(anyHolds(texts, "[body: 200000 bytes]"));
  EXPECT_TRUE(anyHolds(texts, R"({"code":1})"));  // the short reply, whole
}
