// What a decode leaves behind when it is cut short: by the host's method throwing, or by an
// allocation failing in the middle of a record. Run under the address and leak sanitizers, any
// text or block left unreleased, or released twice, fails the run.

#include "push_fixture.h"

#include <tracekit/capture.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

// Array allocations of the whole process (the library's arrays included) come through here, so
// a test can make the n-th one fail.
std::atomic<int> arrayAllocationsUntilFailure{0};

}  // namespace

void* operator new[](std::size_t size) {
  if (arrayAllocationsUntilFailure > 0 && --arrayAllocationsUntilFailure == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace skypush_reports {
namespace {

using ::testing::_;

class DecodeFaults : public PushFixture {
 protected:
  ~DecodeFaults() override { arrayAllocationsUntilFailure = 0; }
};

std::string const boxes = R"({"multi_color_box":[
    {"task_id":"first","slots":[{"sku":"s","type":"t","color":[1],"color_group":[[1,2,3,4]]}]},
    {"task_id":"second","slots":[{"sku":"s2"}]}]})";

TEST_F(DecodeFaults, HostThatThrowsStillHasTheRecordReleased) {
  EXPECT_CALL(host, onReportPrintDownloading(_, _)).WillOnce([](auto const&, auto const*) {
    throw std::runtime_error("host failed");
  });
  EXPECT_CALL(host, onReportMultiBoxInfoList(_, _, 2)).WillOnce([](auto const&, auto const*, std::size_t) {
    throw std::runtime_error("host failed");
  });
  EXPECT_CALL(host, onReportString(_, _)).WillOnce([](auto const&, auto const*) { throw 42; });
  EXPECT_FALSE(push(PrinterType::LCD, "print/start/printing", R"({"filename":"f","taskid":"t",
      "source_info":{"models_processed_info":{"software_version":"v","models":[{"name":"m"}]}}})"));
  EXPECT_FALSE(push(PrinterType::FDM, "multiColorBox/getInfo/success", boxes));
  EXPECT_FALSE(push(PrinterType::LCD, "wifi/getSignalStrength/done", R"({"data":"-40"})"));
}

TEST_F(DecodeFaults, FailedArrayInARecordReleasesWhatWasReadBeforeIt) {
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::err);
  arrayAllocationsUntilFailure = 1;  // the models block
  EXPECT_FALSE(push(PrinterType::LCD, "print/start/printing", R"({"localtask":"l","filename":"f",
      "taskid":"t","compensation_layers":"c",
      "source_info":{"models_processed_info":{"software_version":"v","models":[{"name":"m"}]}}})"));
  bool logged = false;
  for (auto const& record : capture.records()) {
    logged = logged || record.text.rfind("load_from_json failed for", 0) == 0;
  }
  EXPECT_TRUE(logged);
}

TEST_F(DecodeFaults, FailureInTheSecondBoxReleasesTheFirstAndWhatTheSecondHeld) {
  // First box: its slots, the slot's colours and colour group; then the second box's slots.
  arrayAllocationsUntilFailure = 4;
  EXPECT_FALSE(push(PrinterType::FDM, "multiColorBox/getInfo/success", boxes));
}

TEST_F(DecodeFaults, DecodeAfterAFailureIsWhole) {
  arrayAllocationsUntilFailure = 1;
  EXPECT_FALSE(push(PrinterType::LCD, "print/monitor/monitoring", R"({"taskid":"t","checkStatus":[{"name":"a"}]})"));
  EXPECT_CALL(host, onReportPrintMonitoring(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintMonitoring const* r) {
    EXPECT_STREQ(r->taskid, "t");
    ASSERT_EQ(r->checkStatus.count, 1u);
    EXPECT_STREQ(r->checkStatus.data[0].name, "a");
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/monitor/monitoring", R"({"taskid":"t","checkStatus":[{"name":"a"}]})"));
}

}  // namespace
}  // namespace skypush_reports
