// The event record's values and key block.
#include <skyrest/cloud_api.h>
#include <skyrest/detail/impl/event.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Event, NewEventHasTheUnsetHeadAndNoValues) {
  Event event;
  EXPECT_EQ(event.type, EventType::None);
  EXPECT_EQ(event.isError, 0);
  EXPECT_EQ(event.code, 0);
  EXPECT_EQ(event.msg, nullptr);
  EXPECT_EQ(event.KeyCount(), 0);
  // No keys means a null block, not an empty one, so a caller has to test the pointer before
  // walking it.
  EXPECT_EQ(event.Keys(), nullptr);
  EXPECT_EQ(event.GetValue("a"), nullptr);
}

TEST(Event, KeysComeInByteOrderAsOneBlockEndedTwice) {
  Event event;
  event.SetValue("b", "2");
  event.SetValue("a", "1");
  event.SetValue("B", "3");
  EXPECT_EQ(event.KeyCount(), 3);
  char* block = event.Keys();
  ASSERT_NE(block, nullptr);
  // Each key ends in a NUL and one more NUL ends the block: three one-letter keys take 3 * 2 + 1 =
  // 7 bytes. B (0x42) sorts before a (0x61).
  EXPECT_EQ(std::string(block, 7), std::string("B\0a\0b\0\0", 7));
  cloud_freeMemory(block);
  EXPECT_STREQ(event.GetValue("a"), "1");
}

TEST(Event, SetReplacesNullRemovesAndEmptyTextsAreValid) {
  Event event;
  event.SetValue("a", nullptr);  // makes the map, stores nothing
  EXPECT_EQ(event.KeyCount(), 0);
  EXPECT_EQ(event.Keys(), nullptr);
  event.SetValue("a", "1");
  event.SetValue("a", "9");
  event.SetValue("", "");
  EXPECT_STREQ(event.GetValue("a"), "9");
  EXPECT_STREQ(event.GetValue(""), "");
  char* block = event.Keys();  // "", then "a": the empty key is one lone NUL
  ASSERT_NE(block, nullptr);
  // The block starts with a NUL here, so a walk that stops at the first empty name would find no
  // keys; KeyCount still tells them.
  EXPECT_EQ(std::string(block, 4), std::string("\0a\0\0", 4));
  cloud_freeMemory(block);
  event.SetValue("a", nullptr);
  EXPECT_EQ(event.KeyCount(), 1);
  // A null key is neither stored nor found, so the count stays at 1, the entry with the empty key.
  event.SetValue(nullptr, "x");
  EXPECT_EQ(event.GetValue(nullptr), nullptr);
  EXPECT_EQ(event.KeyCount(), 1);
}

}  // namespace
