// The host's copies of records: byte copy, then DepCopy_, later DepFree_. Run under
// AddressSanitizer, a block shared between copy and original shows as a double free, a block
// not released as a leak.
#include <devlink/copy.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace devlink::FDM::Report;

// Texts come from malloc through strdup, while the arrays below come from new[]. DepFree_ has to
// release each kind in its own way, so a fixture must not mix them.
char* text(std::string const& s) { return ::strdup(s.c_str()); }

// Two boxes of three slots, each slot with two colours: the shape the library hands over.
MultiBoxInfoResponse make_boxes() {
  // The empty braces here and the () after each new[] set all fields to zero or null, so a field
  // left out below is a null pointer and not a stray one.
  MultiBoxInfoResponse r{};
  r.taskid = text("task");
  r.loaded_slot = 1;
  r.multi_color_box.count = 2;
  r.multi_color_box.data = new detail::multiColorBox[2]();
  for (unsigned b = 0; b < 2; ++b) {
    auto& box = r.multi_color_box.data[b];
    box.id = b;
    box.task_id = text("box" + std::to_string(b));
    // Values depend on the box and slot numbers so that a copy taken from the wrong element is
    // noticed: box 1 gets 51.
    box.drying_status.target_temp = 50 + b;
    box.slots.count = 3;
    box.slots.data = new detail::Slots[3]();
    for (unsigned s = 0; s < 3; ++s) {
      auto& slot = box.slots.data[s];
      slot.index = s;
      // Slot 2 of box 1 gets {2, 1, 7}.
      slot.color = {s, b, 7};
      slot.sku = text("sku" + std::to_string(b) + std::to_string(s));
      // The middle slot of each box has no type, which gives two null texts in the whole record.
      slot.type = s == 1 ? nullptr : text("PLA");
      slot.color_group.count = 2;
      // The last byte of the second colour is the slot number, so a copy of slot 2 must show 2 at
      // [1][3].
      slot.color_group.data = new signed char[2][4]{{1, 2, 3, 4}, {-1, -2, -3, static_cast<signed char>(s)}};
    }
  }
  return r;
}

// Every heap block a multi-box record points at.
std::set<void const*> blocks(MultiBoxInfoResponse const& r) {
  // A set keeps each address once, so two fields sharing a block would make it smaller than the
  // expected count.
  std::set<void const*> out{r.taskid, r.multi_color_box.data};
  for (std::uint64_t b = 0; b < r.multi_color_box.count; ++b) {
    auto const& box = r.multi_color_box.data[b];
    out.insert({box.task_id, box.slots.data});
    for (std::uint64_t s = 0; s < box.slots.count; ++s) {
      auto const& slot = box.slots.data[s];
      out.insert({slot.sku, slot.type, slot.color_group.data});
    }
  }
  // Null is no block; left in, it would appear in both records and look like a shared one.
  out.erase(nullptr);
  return out;
}

TEST(RecordCopies, MultiBoxCopySharesNothingAndIsReleasedOnce) {
  MultiBoxInfoResponse original = make_boxes();
  MultiBoxInfoResponse copy;
  // After the byte copy both records point at the same blocks. DepCopy_ then works in place,
  // giving the copy blocks of its own; releasing either record before that would leave the other
  // with dangling pointers.
  std::memcpy(static_cast<void*>(&copy), &original, sizeof copy);
  DepCopy_MultiBoxInfoResponse(&copy);

  auto const a = blocks(original);
  auto const b = blocks(copy);
  // The sum is the task text, the box array, a task_id and a slot array for each of two boxes, and
  // sku, type and colours for each of six slots, less two missing types: 1 + 1 + 4 + 18 - 2 = 22.
  EXPECT_EQ(a.size(), 1u + 1u + 2u * 2u + 2u * 3u * 3u - 2u);  // two slots have no type
  EXPECT_EQ(b.size(), a.size());
  // Equal sizes alone would also hold for a plain byte copy; this loop proves that no address is
  // in both records.
  for (void const* block : b) EXPECT_EQ(a.count(block), 0u);

  EXPECT_STREQ(copy.taskid, "task");
  EXPECT_EQ(copy.loaded_slot, 1);
  ASSERT_EQ(copy.multi_color_box.count, 2u);
  auto const& slot = copy.multi_color_box.data[1].slots.data[2];
  EXPECT_STREQ(slot.sku, "sku12");
  EXPECT_EQ(slot.color, (std::array<unsigned, 3>{2, 1, 7}));
  EXPECT_EQ(slot.color_group.data[1][3], 2);
  EXPECT_EQ(copy.multi_color_box.data[1].drying_status.target_temp, 51u);
  EXPECT_EQ(copy.multi_color_box.data[0].slots.data[1].type, nullptr);

  DepFree_MultiBoxInfoResponse(&original);
  DepFree_MultiBoxInfoResponse(&copy);
  // Releasing a record also clears its pointers and counts, and that is what makes the repeated
  // call below harmless.
  EXPECT_EQ(copy.taskid, nullptr);
  EXPECT_EQ(copy.multi_color_box.data, nullptr);
  EXPECT_EQ(copy.multi_color_box.count, 0u);
  DepFree_MultiBoxInfoResponse(&copy);  // a second release finds nothing left
}

TEST(RecordCopies, ArrayTemplatesCopyBoxesAndSlotsAlone) {
  MultiBoxInfoResponse original = make_boxes();
  // This copies only the pointer and the count. DepCopy_ must replace the pointer before boxes may
  // be released apart from the original.
  auto boxes = original.multi_color_box;
  DepCopy_(boxes);
  EXPECT_NE(boxes.data, original.multi_color_box.data);
  // The copy goes below the top level: the slots inside each box get a new array as well.
  EXPECT_NE(boxes.data[0].slots.data, original.multi_color_box.data[0].slots.data);
  auto slots = original.multi_color_box.data[1].slots;
  DepCopy_(slots);
  EXPECT_NE(slots.data[0].color_group.data, original.multi_color_box.data[1].slots.data[0].color_group.data);
  EXPECT_STREQ(slots.data[0].sku, "sku10");
  // The slots were copied from the original and not from boxes, so neither release touches the
  // other's blocks.
  DepFree_(slots);
  DepFree_(boxes);
  EXPECT_EQ(boxes.data, nullptr);
  EXPECT_EQ(slots.count, 0u);
  DepFree_MultiBoxInfoResponse(&original);
}

TEST(RecordCopies, EmptyArraysGetTheirOwnBlock) {
  ExtFilBoxResponse original{};
  original.type = text("PETG");
  ExtFilBoxResponse copy = original;
  DepCopy_ExtFilBoxResponse(&copy);
  // Even an array of no elements gets a block. A copy therefore has to be released although its
  // count is 0, or that block leaks.
  EXPECT_NE(copy.color.data, nullptr);
  EXPECT_EQ(copy.color.count, 0u);
  EXPECT_NE(copy.type, original.type);
  DepFree_ExtFilBoxResponse(&copy);
  EXPECT_EQ(copy.color.data, nullptr);
  EXPECT_EQ(copy.type, nullptr);
  DepFree_ExtFilBoxResponse(&original);
}

TEST(RecordCopies, EmptyTextsStayTextsOfTheirOwn) {
  OTAVersionResponse original{text(""), text("1.0"), nullptr, text("")};
  OTAVersionResponse copy = original;
  DepCopy_OTAVersionResponse(&copy);
  // An empty text is copied into a block of its own and a null stays null, so the copy keeps the
  // difference between the two.
  ASSERT_NE(copy.device_unionid, nullptr);
  EXPECT_NE(copy.device_unionid, original.device_unionid);
  EXPECT_STREQ(copy.device_unionid, "");
  EXPECT_STREQ(copy.firmware_version, "");
  EXPECT_EQ(copy.peripheral_version, nullptr);
  DepFree_OTAVersionResponse(&original);
  DepFree_OTAVersionResponse(&copy);
}

// A record the host made itself may count elements it has no block for: every such array,
// at the top and nested, copies as empty instead of being read through a null pointer.
TEST(RecordCopies, AnArrayWithoutItsBlockCopiesAsEmpty) {
  ExtFilBoxResponse box{};
  // The count says 3 but data is null, so the copy has to reset the count before anyone loops over
  // it.
  box.color.count = 3;
  DepCopy_ExtFilBoxResponse(&box);
  EXPECT_NE(box.color.data, nullptr);
  EXPECT_EQ(box.color.count, 0u);
  DepFree_ExtFilBoxResponse(&box);

  MultiBoxInfoResponse boxes{};
  boxes.multi_color_box.count = 2;
  DepCopy_MultiBoxInfoResponse(&boxes);
  EXPECT_EQ(boxes.multi_color_box.count, 0u);
  DepFree_MultiBoxInfoResponse(&boxes);

  MultiBoxInfoResponse original = make_boxes();
  auto& slots = original.multi_color_box.data[1].slots;
  // The colours are released by hand before the pointer is cleared, since DepFree_ could no longer
  // find them.
  delete[] slots.data[2].color_group.data;
  slots.data[2].color_group.data = nullptr;  // count stays 2
  MultiBoxInfoResponse copy = original;
  DepCopy_MultiBoxInfoResponse(&copy);
  // Only the slot without its block becomes empty; its neighbour keeps both colours.
  EXPECT_EQ(copy.multi_color_box.data[1].slots.data[2].color_group.count, 0u);
  EXPECT_EQ(copy.multi_color_box.data[1].slots.data[1].color_group.count, 2u);
  DepFree_MultiBoxInfoResponse(&copy);
  // The original still has a count of 2 with a null pointer here, so releasing must cope with that
  // state too.
  DepFree_MultiBoxInfoResponse(&original);

  // The array template is also called directly, to show that the check does not depend on the
  // record functions around it.
  vl::json::ArrayWrapper<detail::Slots> bare{nullptr, 5};
  DepCopy_(bare);
  EXPECT_EQ(bare.count, 0u);
  DepFree_(bare);
}

TEST(RecordCopies, NullStringsStayNull) {
  PrintCommonResponse original{};
  PrintCommonResponse copy = original;
  DepCopy_PrintCommonResponse(&copy);
  EXPECT_EQ(copy.taskid, nullptr);
  DepFree_PrintCommonResponse(&copy);
}

TEST(RecordCopies, NestedStringsAndEventTextsAreCopied) {
  InfoResponse original{};
  original.model = text("K1");
  original.urls.rtspUrl = text("rtsp://x");
  original.project.localtask = text("L");
  // Plain numbers travel with the assignment below; DepCopy_ has only to replace the pointers and
  // must leave this value as it is.
  original.temp.curr_nozzle_temp = 210.0f;
  InfoResponse copy = original;
  DepCopy_InfoResponse(&copy);
  EXPECT_NE(copy.urls.rtspUrl, original.urls.rtspUrl);
  EXPECT_STREQ(copy.project.localtask, "L");
  EXPECT_EQ(copy.temp.curr_nozzle_temp, 210.0f);
  // The original goes first, so a text still shared with the copy would be released a second time
  // by the next call.
  DepFree_InfoResponse(&original);
  DepFree_InfoResponse(&copy);
  EXPECT_EQ(copy.project.localtask, nullptr);

  DevLinkEvent event{2, 103, 0, 200, text("m"), text("t"), text("id"), nullptr};
  // This is how a host would keep an event beyond its callback: assign, then DepCopy_ at once.
  DevLinkEvent kept = event;
  DepCopy_DevLinkEvent(&kept);
  EXPECT_NE(kept.topic, event.topic);
  EXPECT_STREQ(kept.msgid, "id");
  EXPECT_EQ(kept.state, nullptr);
  DepFree_DevLinkEvent(&event);
  DepFree_DevLinkEvent(&kept);
}

TEST(RecordCopies, RecordsWithoutHeapPartsAreLeftAsTheyAre) {
  // All three values differ from zero, so a release that cleared the record would show in the byte
  // comparison.
  AxisMoveResponse axis{1.5f, -2.0f, 3.25f};
  AxisMoveResponse before = axis;
  DepCopy_AxisMoveResponse(&axis);
  DepFree_AxisMoveResponse(&axis);
  EXPECT_EQ(std::memcmp(&axis, &before, sizeof axis), 0);
}

TEST(RecordCopies, RecordsTheLibraryNeverFillsStillCopyTheirStrings) {
  PrintMonitoringResponse monitoring{text("task"), 1, 2, text("file")};
  // Here and for the file record below, assignment does the work of the byte copy, and only the
  // text pointers need replacing.
  PrintMonitoringResponse copy = monitoring;
  DepCopy_PrintMonitoringResponse(&copy);
  EXPECT_NE(copy.filename, monitoring.filename);
  DepFree_PrintMonitoringResponse(&monitoring);
  DepFree_PrintMonitoringResponse(&copy);

  FileResponse file{1, 2, 3, text("f.gcode"), 4};
  FileResponse file_copy = file;
  DepCopy_FileResponse(&file_copy);
  EXPECT_NE(file_copy.filename, file.filename);
  DepFree_FileResponse(&file);
  DepFree_FileResponse(&file_copy);
}

TEST(RecordCopies, NullRecordsAreIgnored) {
  // There is nothing to compare; the test passes if each call returns without reading through the
  // null pointer.
  DepCopy_MultiBoxInfoResponse(nullptr);
  DepFree_MultiBoxInfoResponse(nullptr);
  DepCopy_DevLinkEvent(nullptr);
  DepFree_DevLinkEvent(nullptr);
  DepCopy_AxisMoveResponse(nullptr);
  DepFree_InfoResponse(nullptr);
}

}  // namespace
