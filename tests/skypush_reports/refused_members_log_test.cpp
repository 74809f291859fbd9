// One message is one read: however many members of its report are refused, it writes a few
// lines of them and one with how many more there were.

#include "push_fixture.h"

#include <tracekit/capture.h>

#include <string>
#include <vector>

namespace skypush_reports {
namespace {

using ::testing::_;

class RefusedMembersLog : public PushFixture {};

std::vector<velmorin::logger::testing::record> atLeastWarn(std::vector<velmorin::logger::testing::record> const& all) {
  std::vector<velmorin::logger::testing::record> lines;
  for (auto const& r : all)
    if (r.logger == "skypush" && r.level >= velmorin::logger::warn) lines.push_back(r);
  return lines;
}

// Boxes whose id is a text: a refused number in each of them.
std::string boxes(int count) {
  std::string data = R"({"multi_color_box":[)";
  for (int i = 0; i < count; ++i) data += std::string(i ? "," : "") + R"({"id":"x","task_id":"t"})";
  return data + "]}";
}

TEST_F(RefusedMembersLog, AMessageWritesAFewRefusalsAndTheirCount) {
  EXPECT_CALL(host, onReportMultiBoxInfoList(_, _, 1000)).Times(2);
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::warn);
  ASSERT_TRUE(push(PrinterType::FDM, "multiColorBox/getInfo/success", boxes(1000)));
  ASSERT_TRUE(push(PrinterType::FDM, "multiColorBox/getInfo/success", boxes(1000)));

  auto const lines = atLeastWarn(capture.records());
  ASSERT_EQ(lines.size(), 18u);  // each message its own lines
  for (std::size_t message = 0; message < 2; ++message) {
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_EQ(lines[message * 9 + i].text, "to_number failed, err=not a number,kind=5,range:[-2147483648,2147483647]");
    auto const& count = lines[message * 9 + 8];
    // The message's decoder is a read inside the message's: the count is neither lost nor doubled.
    EXPECT_EQ(count.text, "992 more members refused, not logged");
    EXPECT_EQ(count.level, velmorin::logger::warn);
    EXPECT_EQ(count.function, "Router");
  }
}

}  // namespace
}  // namespace skypush_reports
