// What one message may cost the host's memory: a message of any shape that would take more than
// its bound is refused like a malformed one (false, no handler call), within that bound, while a
// printer's largest reports still arrive whole. Resident sizes are the kernel's (VmHWM).
#include "recording_handler.h"

#include <core/resident_memory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using devlink::testing::RouterFixture;
using namespace devlink::FDM::Report;

constexpr std::size_t kMiB = 1u << 20;
constexpr long kBoundKiB = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocators keep freed memory back and shadow what is in use: their resident
// sizes say nothing of the library's own. The answers are still checked there.
constexpr bool kResidentSizesCount = false;
#else
constexpr bool kResidentSizesCount = true;
#endif

std::string boxReport(std::string const& data) {
  return R"({"type":"multiColorBox","action":"getInfo","msgid":"a1","timestamp":1735300000,"code":200,"msg":"ok",)"
         R"("state":"success","data":)" + data + "}";
}

// One box as a printer reports it, with four slots.
std::string box(std::size_t i) {
  std::string const id = std::to_string(i);
  return R"({"id":)" + id + R"(,"status":1,"model_id":3,"auto_feed":1,"loaded_slot":2,"temp":28,"curr_nozzle_temp":215,)"
         R"("target_nozzle_temp":220,"task_id":"1734567890)" + id + R"(","drying_status":{"status":0,"target_temp":0,)"
         R"("duration":0,"remain_time":0},"feed_status":{"slot_index":2,"type":1,"current_status":3},"slots":[)"
         R"({"index":0,"edit_status":0,"status":1,"color":[255,255,255],"icon_type":0,"color_group":[[255,255,255,255]],"sku":"PLA-W","type":"PLA"},)"
         R"({"index":1,"edit_status":0,"status":1,"color":[0,0,0],"icon_type":0,"color_group":[[0,0,0,255]],"sku":"PLA-B","type":"PLA"},)"
         R"({"index":2,"edit_status":1,"status":2,"color":[200,30,30],"icon_type":1,"color_group":[[200,30,30,255],[30,30,200,255]],"sku":"PETG-R","type":"PETG"},)"
         R"({"index":3,"edit_status":0,"status":0,"color":[0,0,0],"icon_type":0,"color_group":[],"sku":"","type":""}]})";
}

// The array text `[e0,e1,...]` of at least bytes bytes; count gives its number of elements.
std::string arrayOf(std::size_t bytes, std::function<std::string(std::size_t)> const& element, std::size_t& count) {
  std::string text = "[";
  for (count = 0; text.size() < bytes; ++count) text.append(count ? "," : "").append(element(count));
  return text + "]";
}

std::string boxes(std::size_t bytes, std::size_t& count) {
  return boxReport(R"({"taskid":"T1","loaded_slot":2,"id":0,"multi_color_box":)" + arrayOf(bytes, box, count) + "}");
}

std::string repeated(std::size_t bytes, std::string const& element) {
  std::size_t count = 0;
  return boxReport(R"({"multi_color_box":)" + arrayOf(bytes, [&](std::size_t) { return element; }, count) + "}");
}

// A handler that keeps nothing, so that only the library's own memory counts.
class KeepingNothing : public devlink::DevLinkHandler {
 public:
  std::size_t calls = 0;
  std::size_t boxes = 0;
  void onReportMultiBoxInfo(DevLinkEvent const&, MultiBoxInfoResponse const* report) override {
    ++calls;
    boxes += report->multi_color_box.count;
  }
};

// One message pushed into a router of its own: its answer, what the handler got, and the peak
// growth of the process while it was decoded.
struct Pushed {
  bool delivered;
  std::size_t calls;
  std::size_t boxes;
  long growthKiB;
};

Pushed pushMeasured(std::string const& payload) {
  KeepingNothing handler;
  MachineMqttProtocol* router = CreateMachineInstance(1, &handler);
  long const before = coretest::restartPeak();
  bool const delivered = PushMessage(router, "velmorin/printer/public/K1/dev1/report", payload.data(),
                                     static_cast<std::uint32_t>(payload.size()));
  long const growth = coretest::peakKiB() - before;
  DestroyMachineInstance(router);
  std::printf("%zu bytes, %s: peak growth %ld KiB\n", payload.size(), delivered ? "delivered" : "refused", growth);
  return Pushed{delivered, handler.calls, handler.boxes, growth};
}

struct Shape {
  char const* name;
  std::function<std::string()> payload;
};
void PrintTo(Shape const& s, std::ostream* os) { *os << s.name; }

class CostlyMessage : public ::testing::TestWithParam<Shape> {};

TEST_P(CostlyMessage, IsRefusedWithinTheBound) {
  Pushed const pushed = pushMeasured(GetParam().payload());
  EXPECT_FALSE(pushed.delivered);
  EXPECT_EQ(pushed.calls, 0u);
  if (kResidentSizesCount) EXPECT_LE(pushed.growthKiB, kBoundKiB);
}

INSTANTIATE_TEST_SUITE_P(
    Message, CostlyMessage,
    ::testing::Values(
        Shape{"zero_boxes_16MiB", [] { return repeated(16 * kMiB, "0"); }},
        Shape{"empty_boxes_16MiB", [] { return repeated(16 * kMiB, "{}"); }},
        Shape{"empty_arrays_16MiB", [] { return repeated(16 * kMiB, "[]"); }},
        Shape{"boxes_16MiB", [] { std::size_t n; return boxes(16 * kMiB, n); }},
        Shape{"boxes_64MiB", [] { std::size_t n; return boxes(64 * kMiB, n); }},
        Shape{"text_16MiB", [] { return boxReport(R"({"taskid":")" + std::string(16 * kMiB, 't') + R"("})"); }},
        Shape{"texts_of_1KiB_32MiB", [] { return repeated(32 * kMiB, R"({"task_id":")" + std::string(1024, 't') + R"("})"); }},
        Shape{"number_of_16MiB_digits", [] { return boxReport(R"({"id":)" + std::string(16 * kMiB, '7') + "}"); }},
        Shape{"line_ends_then_a_fault", [] { return boxReport(R"({"id":1,)" + std::string(16 * kMiB, '\n') + "x}"); }},
        Shape{"state_of_16MiB", [] {
          return R"({"type":"print","action":"start","state":")" + std::string(16 * kMiB, 's') + R"("})";
        }}),
    [](auto const& info) { return std::string(info.param.name); });

// The bound holds for a message that fits it, too: 16 MiB of texts of 1 KiB arrive.
TEST(FittingMessage, StaysWithinTheBoundToo) {
  Pushed const pushed = pushMeasured(repeated(16 * kMiB, R"({"task_id":")" + std::string(1024, 't') + R"("})"));
  EXPECT_TRUE(pushed.delivered);
  EXPECT_EQ(pushed.calls, 1u);
  EXPECT_GT(pushed.boxes, 10000u);
  if (kResidentSizesCount) EXPECT_LE(pushed.growthKiB, kBoundKiB);
}

// The reports of the tests and of the example host stay well below 1 MiB; one of 1 MiB, some
// thousand slots, still arrives whole.
TEST(PrinterReports, AMebibyteOfBoxesArrivesWhole) {
  std::size_t count = 0;
  std::string const payload = boxes(kMiB, count);
  RouterFixture f;
  ASSERT_TRUE(f.push(payload));
  auto const& report = f.handler.only().report<MultiBoxInfoResponse>();
  ASSERT_EQ(report.multi_color_box.count, count);
  for (std::size_t i = 0; i < count; ++i) {
    auto const& b = report.multi_color_box.data[i];
    ASSERT_EQ(b.id, i);
    ASSERT_EQ(b.task_id, "1734567890" + std::to_string(i));
    ASSERT_EQ(b.slots.count, 4u);
    ASSERT_STREQ(b.slots.data[2].sku, "PETG-R");
    ASSERT_EQ(b.slots.data[2].color_group.count, 2u);
    ASSERT_EQ(b.slots.data[2].color_group.data[1][2], static_cast<signed char>(200));
  }
}

}  // namespace
