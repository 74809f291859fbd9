/*
 * Checks two filters on topic text: topicPartAllowed judges one part by its characters and its
 * UTF-8 form, and topicLengthAllowed judges a whole topic by its byte count. Accepted and refused
 * inputs lie close to each limit, so a bound that moves by one shows up.
 */
#include <common/topic_part.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::string_literals;

// The reason is printed on failure in place of the text, whose bytes may not be printable.
struct PartCase {
  std::string text;
  bool allowed;
  char const* why;
};

// A broker ends the connection of a client that names a topic of invalid UTF-8 or with control
// characters; a part that changes the topic's levels or widens a subscription is refused too.
TEST(TopicPart, OnlyTextABrokerTakesAsOneLevel) {
  // A hex escape takes in every hex digit after it, so the literal with \xBC is split before the c
  // of "cker". The C1 border is tried on both sides: \xC2\x9F is U+009F, refused, and \xC2\xA0 is
  // U+00A0, allowed.
  PartCase const cases[] = {
      {"", true, "empty"},
      {"K1C-01_ab.9", true, "plain id"},
      {"Dr\xC3\xBC" "cker", true, "two-byte letter"},
      {"\xE2\x82\xAC", true, "three-byte sign"},
      {"\xF0\x9F\x96\xA8", true, "four-byte symbol"},
      {"\xEF\xBF\xBF", true, "a noncharacter is still UTF-8"},
      {"a/b", false, "level separator"},
      {"+", false, "single-level wildcard"},
      {"x#", false, "multi-level wildcard"},
      {"dev\r", false, "carriage return"},
      {"dev\nX", false, "line feed"},
      {"a\tb", false, "tab"},
      {"\x01", false, "C0 control"},
      {"\x7F", false, "delete"},
      {"\xC2\x85", false, "C1 control (next line)"},
      {"\xC2\x9F", false, "last C1 control"},
      {"\xC2\xA0", true, "first character after C1"},
      {"\xC3", false, "lead byte cut short"},
      {"\xE2\x82", false, "three-byte form cut short"},
      {"\x80", false, "continuation byte alone"},
      {"\xC0\xAF", false, "overlong slash"},
      {"\xE0\x80\xAF", false, "three-byte overlong slash"},
      {"\xED\xA0\x80", false, "surrogate"},
      {"\xF4\x90\x80\x80", false, "beyond U+10FFFF"},
      {"\xF8\x88\x80\x80\x80", false, "five-byte form"},
      {"\xFF", false, "never a UTF-8 byte"},
      {"ok\xC3(", false, "lead byte without continuation"},
  };
  for (auto const& c : cases) EXPECT_EQ(topicPartAllowed(c.text), c.allowed) << c.why;
}

TEST(TopicPart, AWholeTopicFitsTheProtocolsLengthField) {
  // 65535 is the largest value a 16-bit length can hold.
  EXPECT_TRUE(topicLengthAllowed(std::string(65535, 'a')));
  EXPECT_FALSE(topicLengthAllowed(std::string(65536, 'a')));
}
