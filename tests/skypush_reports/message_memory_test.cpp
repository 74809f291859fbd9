// What one message may cost libskypush: a message whose decoding would hold more than a message
// may, whatever its shape, is dropped as a malformed one is (PushMessage false, one warning
// line), within 64 MiB of peak growth; reports as printers send them are delivered as always.
// Resident sizes are the kernel's (VmHWM); nothing here measures time.
#include "push_fixture.h"

#include <core/resident_memory.h>

#include <tracekit/capture.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace skypush_reports {
namespace {

using ::testing::_;

constexpr long kMiB = 1024;  // in KiB, as the kernel counts
constexpr std::size_t kBytesMiB = std::size_t{1} << 20;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocators keep freed memory back and shadow what is in use: their resident
// sizes say nothing of the library's own. The outcome is still checked there.
constexpr bool kResidentSizesCount = false;
#else
constexpr bool kResidentSizesCount = true;
#endif

// The data of a box list report whose boxes are element again and again, about bytes long.
std::string boxList(std::string const& element, std::size_t bytes) {
  std::string text = R"({"multi_color_box":[)";
  text.reserve(bytes + element.size() + 4);
  while (text.size() + element.size() + 3 < bytes) {
    text += element;
    text += ',';
  }
  text.back() = ']';
  return text + "}";
}

std::string const kBox =
    R"({"task_id":"t","slots":[{"sku":"s","type":"PLA","color":[1,2,3],"color_group":[[1,2,3,4]]}]})";

class MessageMemory : public PushFixture {};

TEST_F(MessageMemory, AMessageThatWouldCostTooMuchIsDroppedWithOneWarning) {
  struct Case {
    char const* name;
    std::string element;
    std::size_t bytes;
  } const cases[] = {
      {"16 MiB of 0", "0", 16 * kBytesMiB},
      {"16 MiB of {}", "{}", 16 * kBytesMiB},
      {"16 MiB of boxes", kBox, 16 * kBytesMiB},
      {"64 MiB of boxes", kBox, 64 * kBytesMiB},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string const payload = message("multiColorBox/getInfo/success", boxList(c.element, c.bytes));
    velmorin::logger::testing::scoped_capture const capture(velmorin::logger::level_enum::warn);
    long const before = coretest::restartPeak();
    bool const delivered = pushMessage(PrinterType::FDM, payload);
    long const growth = coretest::peakKiB() - before;
    std::printf("[ figures  ] %s: peak growth %ld MiB\n", c.name, growth / kMiB);
    EXPECT_FALSE(delivered);
    auto const records = capture.records();
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](auto const& r) { return r.level >= velmorin::logger::level_enum::warn; }),
              1);
    if (kResidentSizesCount) EXPECT_LE(growth, 64 * kMiB);
  }
}

// A box list of a MiB, larger than any a printer sends, still reaches the host box for box.
TEST_F(MessageMemory, AMiBOfBoxesIsDeliveredAsAlways) {
  std::string const data = boxList(kBox, kBytesMiB);
  std::size_t boxes = 0;
  for (auto at = data.find("task_id"); at != std::string::npos; at = data.find("task_id", at + 1)) ++boxes;
  EXPECT_CALL(host, onReportMultiBoxInfoList(_, _, _)).WillOnce([&](auto const&, auto const* list, std::size_t n) {
    EXPECT_EQ(n, boxes);
    EXPECT_STREQ(list[n - 1].slots.data[0].sku, "s");
  });
  EXPECT_TRUE(push(PrinterType::FDM, "multiColorBox/getInfo/success", data));
}

}  // namespace
}  // namespace skypush_reports
