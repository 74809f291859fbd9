// Reading the multi-colour-box list and copying its records.
#include "load_reply.h"

#include <skyrest/detail/records/multi_color_box.h>

#include <gtest/gtest.h>

using Boxes = std::vector<MultiBoxInfoResponse>;

// These values matter beyond construction: a list item that is not a JSON object ends up with
// them, while an object that lacks the keys reads 0 instead.
TEST(MultiBoxRecord, StartingValues) {
  MultiBoxInfoResponse box{};
  EXPECT_EQ(box.loaded_slot, -1);
  EXPECT_EQ(box.id, 0);
  EXPECT_EQ(box.slots.data, nullptr);
  ResponseImpl::Slots slot{};
  EXPECT_EQ(slot.edit_status, 2u);
  EXPECT_EQ(slot.status, 4u);
  EXPECT_EQ(PrinterMultiColorBoxVersion{}.need_update, -1);
}

TEST(MultiBoxReply, FullBox) {
  LoadedReply<Boxes> r(R"({"code":1,"data":[{"id":4,"status":1,"model_id":7,"auto_feed":1,
      "loaded_slot":2,"temp":40,"curr_nozzle_temp":210,"target_nozzle_temp":220,
      "drying_status":{"status":1,"target_temp":55,"duration":120,"remain_time":60},
      "feed_status":{"slot_index":2,"type":1,"current_status":3,"padding":7},
      "slots":[{"index":1,"edit_status":1,"status":2,"color":[255,0,0,128],"sku":"S","type":"PLA"},
               {"index":2,"color":[1,2,3]}]}]})");
  ASSERT_EQ(r.data().size(), 1u);
  auto const& b = r.data()[0];
  EXPECT_EQ(b.id, 4);
  EXPECT_EQ(b.status, 1);
  EXPECT_EQ(b.model_id, 7u);
  EXPECT_EQ(b.auto_feed, 1u);
  EXPECT_EQ(b.loaded_slot, 2);
  EXPECT_EQ(b.temp, 40);
  EXPECT_EQ(b.curr_nozzle_temp, 210);
  EXPECT_EQ(b.target_nozzle_temp, 220);
  EXPECT_EQ(b.drying_status.target_temp, 55u);
  EXPECT_EQ(b.drying_status.remain_time, 60u);
  EXPECT_EQ(b.feed_status.slot_index, 2);
  EXPECT_EQ(b.feed_status.padding, 7u);
  ASSERT_EQ(b.slots.count, 2u);
  auto const& s0 = b.slots.data[0];
  EXPECT_EQ(s0.index, 1);
  EXPECT_EQ(s0.edit_status, 1u);
  EXPECT_EQ(s0.status, 2u);
  // The JSON order is red, green, blue, alpha, but alpha is packed into the top byte: 128 becomes
  // 0x80, 255 becomes 0xFF, giving 0x80FF0000.
  EXPECT_EQ(static_cast<std::uint32_t>(s0.color), 0x80FF0000u);
  EXPECT_STREQ(s0.sku, "S");
  EXPECT_STREQ(s0.type, "PLA");
  auto const& s1 = b.slots.data[1];
  EXPECT_EQ(s1.edit_status, 0u);  // a missing key reads as 0, not the starting 2
  EXPECT_EQ(s1.status, 0u);
  // With three numbers the alpha is not given, so the mask drops the top byte and only 1, 2, 3 are
  // compared, as 0x010203.
  EXPECT_EQ(static_cast<std::uint32_t>(s1.color) & 0xFFFFFFu, 0x010203u);
  EXPECT_EQ(s1.sku, nullptr);
}

// A wrong item still takes its place in the list, so later items keep their index. Item 0 is an
// object without loaded_slot and reads 0; item 1 is the number 5 and keeps -1.
TEST(MultiBoxReply, ItemsThatAreNotObjectsKeepStartingValues) {
  LoadedReply<Boxes> r(R"({"code":1,"data":[{"id":1},5,
      {"id":3,"drying_status":7,"feed_status":"x","slots":[5,{"index":2}]}]})");
  ASSERT_EQ(r.data().size(), 3u);
  EXPECT_EQ(r.data()[0].id, 1);
  EXPECT_EQ(r.data()[0].loaded_slot, 0);
  EXPECT_EQ(r.data()[1].id, 0);
  EXPECT_EQ(r.data()[1].loaded_slot, -1);
  auto const& third = r.data()[2];
  EXPECT_EQ(third.drying_status.status, 0u);
  EXPECT_EQ(third.feed_status.type, 0);
  // The same rule holds one level down: the 5 in slots still counts as a slot, with edit_status 2
  // and status 4, while the object after it reads its missing edit_status as 0.
  ASSERT_EQ(third.slots.count, 2u);
  EXPECT_EQ(third.slots.data[0].index, 0);
  EXPECT_EQ(third.slots.data[0].edit_status, 2u);
  EXPECT_EQ(third.slots.data[0].status, 4u);
  EXPECT_EQ(third.slots.data[1].index, 2);
  EXPECT_EQ(third.slots.data[1].edit_status, 0u);
}

// Only an array fills the list; a single object is not taken as a list of one.
TEST(MultiBoxReply, DataAndSlotsOfOtherShapes) {
  for (char const* text : {R"({"code":1,"data":[]})", R"({"code":1,"data":{"id":1}})",
                           R"({"code":1,"data":null})"}) {
    LoadedReply<Boxes> r(text);
    EXPECT_TRUE(r.data().empty()) << text;
  }
  LoadedReply<Boxes> r(R"({"code":1,"data":[{"id":2,"slots":{"index":1},"temp":3},
      {"slots":[]},{"drying_status":{"remain_time":-5},"feed_status":{"padding":4294967296}}]})");
  ASSERT_EQ(r.data().size(), 3u);
  EXPECT_EQ(r.data()[0].id, 2);
  // temp follows the misshapen slots in the text, so this shows that reading goes on after it.
  EXPECT_EQ(r.data()[0].temp, 3);
  EXPECT_EQ(r.data()[0].slots.count, 0u);
  EXPECT_EQ(r.data()[1].slots.count, 0u);
  // Out-of-range numbers read as 0: -5 does not wrap to a huge unsigned value, and 4294967296 is
  // 2^32, one more than 32 bits can hold.
  EXPECT_EQ(r.data()[2].drying_status.remain_time, 0u);
  EXPECT_EQ(r.data()[2].feed_status.padding, 0u);
}

TEST(MultiBoxCopies, OwnTheirSlots) {
  MultiBoxInfoResponse box{};
  {
    LoadedReply<Boxes> r(R"({"code":1,"data":[{"id":8,"loaded_slot":1,
        "slots":[{"index":0,"sku":"A","type":"PLA"},{"index":1,"sku":"","type":"PETG"}]}]})");
    box = r.data()[0];
    // The copy works in place: box first takes over the reply's fields, then gets a slot array of
    // its own. It must run before the block ends, because the reply's destructor frees the array
    // that box pointed to until then.
    cloudCopyMultiBoxInfoResponse(&box);
    EXPECT_NE(box.slots.data, r.data()[0].slots.data);
  }
  EXPECT_EQ(box.id, 8);
  EXPECT_EQ(box.loaded_slot, 1);
  ASSERT_EQ(box.slots.count, 2u);
  EXPECT_STREQ(box.slots.data[0].sku, "A");
  EXPECT_EQ(box.slots.data[1].sku, nullptr);
  EXPECT_STREQ(box.slots.data[1].type, "PETG");
  cloudFreeMultiBoxInfoResponse(&box);
  EXPECT_EQ(box.slots.data, nullptr);
  EXPECT_EQ(box.slots.count, 0u);

  // A record without slots goes through copy and release as well, and stays empty.
  MultiBoxInfoResponse empty{};
  cloudCopyMultiBoxInfoResponse(&empty);
  EXPECT_EQ(empty.slots.count, 0u);
  cloudFreeMultiBoxInfoResponse(&empty);
  EXPECT_EQ(empty.slots.data, nullptr);
}
