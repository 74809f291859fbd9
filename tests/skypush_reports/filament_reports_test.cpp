// The external filament box, the filament type and the multi-colour boxes of FDM printers.

#include "push_fixture.h"

namespace skypush_reports {
namespace {

using ::testing::_;

using FilamentReports = PushFixture;

// Both the padding and the colours are signed here, so -1 and -5 survive. The text item becomes 0
// at its own place instead of being left out, which keeps the count at 3 and 255 at index 2.
TEST_F(FilamentReports, ExternalBoxKeepsSignedPaddingAndItsColours) {
  EXPECT_CALL(host, onReportExtFilBox(_, _)).WillOnce([](SkyPushEvent const&, Report::ExtFilBox const* r) {
    EXPECT_EQ(r->status_type, 1);
    EXPECT_EQ(r->padding, -1);
    EXPECT_STREQ(r->type, "PLA");
    ASSERT_EQ(r->color.count, 3u);
    EXPECT_EQ(r->color.data[0], -5);
    EXPECT_EQ(r->color.data[1], 0);  // a text item
    EXPECT_EQ(r->color.data[2], 255);
  });
  EXPECT_TRUE(push(PrinterType::FDM, "extfilbox/reportInfo/success",
                   R"({"status_type":1,"padding":-1,"type":"PLA","color":[-5,"x",255]})"));
}

// The two expectations are used up in order, so the pushes below must stay in the same order:
// first the text, which gives an all-zero record, then the message without data.
TEST_F(FilamentReports, ExternalBoxFromAStringOrFromTheMessageItself) {
  EXPECT_CALL(host, onReportExtFilBox(_, _))
      .WillOnce([](SkyPushEvent const&, Report::ExtFilBox const* r) {
        EXPECT_EQ(r->type, nullptr);
        EXPECT_EQ(r->color.data, nullptr);
        EXPECT_EQ(r->color.count, 0u);
      })
      .WillOnce([](SkyPushEvent const&, Report::ExtFilBox const* r) {
        // Without "data" the message is the report: its own "type" text fills `type`.
        EXPECT_STREQ(r->type, "extfilbox");
        // The message has no status_type of its own, so the member stays 0.
        EXPECT_EQ(r->status_type, 0);
      });
  EXPECT_TRUE(push(PrinterType::FDM, "extfilbox/reportInfo/success", R"("text")"));
  EXPECT_TRUE(push(PrinterType::FDM, "extfilbox/reportInfo/success", ""));
}

// Both members are numbers here, unlike the external box, whose type is a text.
TEST_F(FilamentReports, FilamentTypeAfterAChange) {
  EXPECT_CALL(host, onReportFilamentType(_, _)).WillOnce([](SkyPushEvent const&, Report::FilamentType const* r) {
    EXPECT_EQ(r->type, 2);
    EXPECT_EQ(r->current_status, 1);
  });
  EXPECT_TRUE(push(PrinterType::FDM, "filament/replace/update", R"({"type":2,"current_status":1})"));
}

// The host gets the bare text, not a record. With no record to fill with zeros, a number or null
// in its place makes the push return false.
TEST_F(FilamentReports, FilamentStatusAndZOffsetAreSingleValues) {
  EXPECT_CALL(host, onReportString(_, testing::StrEq("loaded")));
  EXPECT_TRUE(push(PrinterType::FDM, "filament/set/done", R"({"filament_status":"loaded"})"));
  EXPECT_FALSE(push(PrinterType::FDM, "filament/set/done", R"({"filament_status":3})"));
  EXPECT_FALSE(push(PrinterType::FDM, "filament/set/done", R"({"filament_status":null})"));
}

// Covers in one message how each nested level treats absent, refused and surplus values. The count
// of 3 includes the entry that is only a number, so the host's indexes match the positions in the
// JSON.
TEST_F(FilamentReports, BoxListWithEveryNestedMember) {
  EXPECT_CALL(host, onReportMultiBoxInfoList(_, _, 3)).WillOnce([](SkyPushEvent const&, Report::MultiBoxInfoResponse const* boxes, std::size_t) {
    auto const& box = boxes[0];
    EXPECT_EQ(box.id, 1);
    EXPECT_EQ(box.temp, 0u);  // negative in an unsigned member
    // A signed member, so -3 is kept, while the -2 sent for temp is refused.
    EXPECT_EQ(box.curr_nozzle_temp, -3);
    EXPECT_STREQ(box.task_id, "job");
    EXPECT_EQ(box.drying_status.target_temp, 55u);
    EXPECT_EQ(box.feed_status.slot_index, 2);
    EXPECT_EQ(box.feed_status.padding, 0u);  // -1 in an unsigned member
    ASSERT_EQ(box.slots.count, 2u);
    auto const& slot = box.slots.data[0];
    EXPECT_EQ(slot.index, 0u);
    EXPECT_STREQ(slot.sku, "S1");
    EXPECT_STREQ(slot.type, "PETG");
    ASSERT_EQ(slot.color.count, 2u);
    // The largest 32-bit unsigned value. The slot colours are unsigned, unlike those of the
    // external box, so it arrives unchanged.
    EXPECT_EQ(slot.color.data[1], 4294967295u);
    ASSERT_EQ(slot.color_group.count, 2u);
    EXPECT_EQ(slot.color_group.data[0].values[0], 255);
    EXPECT_EQ(slot.color_group.data[0].values[3], 128);
    // The second group was sent as five decimals, 1.0 to 5.0. The first four become bytes, 3 being
    // the third, and the fifth is dropped.
    EXPECT_EQ(slot.color_group.data[1].values[2], 3);
    // The second slot carries nothing but an empty color_group, so its texts are null and its
    // count is 0.
    EXPECT_EQ(box.slots.data[1].sku, nullptr);
    EXPECT_EQ(box.slots.data[1].color_group.count, 0u);
    // A box given as a number is all zero at its place; the next one is read.
    EXPECT_EQ(boxes[1].id, 0);
    EXPECT_EQ(boxes[1].task_id, nullptr);
    EXPECT_EQ(boxes[1].slots.data, nullptr);
    EXPECT_EQ(boxes[2].id, 3);
    EXPECT_EQ(boxes[2].slots.count, 0u);
  });
  EXPECT_TRUE(push(PrinterType::FDM, "multiColorBox/getInfo/success", R"({"multi_color_box":[
      {"id":1,"temp":-2,"curr_nozzle_temp":-3,"task_id":"job",
       "drying_status":{"target_temp":55},"feed_status":{"slot_index":2,"padding":-1},
       "slots":[{"index":0,"sku":"S1","type":"PETG","color":[1,4294967295],
                 "color_group":[[255,0,0,128],[1.0,2.0,3.0,4.0,5.0]]},
                {"color_group":[]}]},
      9,
      {"id":3,"slots":[]}]})"));
}

// An empty array is delivered as null and 0 with a successful push. An object under the key, or no
// such key, returns false.
TEST_F(FilamentReports, BoxListEdgeCases) {
  EXPECT_CALL(host, onReportMultiBoxInfoList(_, nullptr, 0));
  EXPECT_TRUE(push(PrinterType::FDM, "multiColorBox/refresh/success", R"({"multi_color_box":[]})"));
  EXPECT_FALSE(push(PrinterType::FDM, "multiColorBox/refresh/success", R"({"multi_color_box":{}})"));
  EXPECT_FALSE(push(PrinterType::FDM, "multiColorBox/refresh/success", R"({"boxes":[]})"));
  // data that is not an object is an error of the message: nothing reaches the host.
  EXPECT_FALSE(push(PrinterType::FDM, "multiColorBox/refresh/success", "[1]"));
}

// The failed feed is reported as a bare event even though its data holds a box list. The LCD push
// uses a route that delivers boxes on FDM, which shows that the printer type picks the set of
// routes.
TEST_F(FilamentReports, FeedFailureIsAnEventAndBoxRoutesAreFdmOnly) {
  EXPECT_CALL(host, onEvent(_));
  EXPECT_TRUE(push(PrinterType::FDM, "multiColorBox/feedFilament/failed", R"({"multi_color_box":[]})"));
  EXPECT_FALSE(push(PrinterType::LCD, "multiColorBox/getInfo/success", R"({"multi_color_box":[]})"));
}

}  // namespace
}  // namespace skypush_reports
