// The member converters as report records use them: numbers of every member width, texts, and
// the four-byte colour group entries, with the lines each refusal writes under "skypush".

#include <reflection/reflection.h>
#include <skypush/detail/report/filament.h>

#include <tracekit/capture.h>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace logging = velmorin::logger::testing;
using Velmorin::SkyPush::Report::ColorGroupEntry;

struct Converted {
  bool ok;
  std::vector<std::string> lines;  // warnings and errors, as written
};

// Parses the JSON, converts it into the member and returns the outcome with the text of each
// captured line. The member is the caller's, so a test can preset it and see what the conversion
// wrote. Text or arrays left in it must be released by the caller.
template <typename T>
Converted convert(char const* json, T& member) {
  // The capture must exist before the conversion runs, or its lines would be missed. Info and
  // debug lines stay out of the result.
  logging::scoped_capture capture(velmorin::logger::warn);
  bool const ok = vl::json::json_to_value(boost::json::parse(json), member);
  Converted result{ok, {}};
  for (auto const& record : capture.records()) {
    EXPECT_EQ(record.logger, "skypush");
    result.lines.push_back(record.text);
  }
  return result;
}

template <typename T>
struct NumberCase {
  char const* json;
  T expected;
  char const* warning;  // empty when the value is accepted
};

template <typename T>
void expectNumbers(std::vector<NumberCase<T>> const& cases) {
  for (auto const& c : cases) {
    SCOPED_TRACE(c.json);
    // No table expects 99, so a conversion that leaves the member untouched fails here. A refused
    // value has to be written as 0, not merely skipped.
    T member = 99;
    Converted const result = convert(c.json, member);
    EXPECT_EQ(member, c.expected);
    if (*c.warning == '\0') {
      EXPECT_TRUE(result.ok);
      EXPECT_TRUE(result.lines.empty());
    } else {
      EXPECT_FALSE(result.ok);
      // Comparing whole vectors demands exactly one line with exactly this text, so a second
      // warning fails too.
      EXPECT_EQ(result.lines, std::vector<std::string>{c.warning});
    }
  }
}

// What counts is the value, not how it is written: 2.0 is accepted as 2, while 1.5 has no exact
// int. 3000000000 lies above 2147483647 and becomes 0 instead of wrapping. The kind in each line
// is the number of the boost::json::kind of the refused value, such as 2 for a signed integer and
// 4 for a double.
TEST(ReportConverters, IntTakesExactValuesInItsRange) {
  expectNumbers<int>({
      {"2.0", 2, ""},
      {"-2147483648", -2147483648, ""},
      {"3000000000", 0, "to_number failed, err=not exact,kind=2,range:[-2147483648,2147483647]"},
      {"1.5", 0, "to_number failed, err=not exact,kind=4,range:[-2147483648,2147483647]"},
      {"true", 0, "to_number failed, err=not a number,kind=1,range:[-2147483648,2147483647]"},
      {"\"7\"", 0, "to_number failed, err=not a number,kind=5,range:[-2147483648,2147483647]"},
  });
}

// The limits follow the member's type: 3000000000, refused for an int, fits an unsigned, while
// 40000 exceeds the 32767 of a short. For an unsigned, -1 is refused and reads 0 instead of
// turning into 4294967295.
TEST(ReportConverters, ShortUnsignedAndLongUseTheirOwnRanges) {
  expectNumbers<short>({
      {"-5", -5, ""},
      {"1.0", 1, ""},
      {"40000", 0, "to_number failed, err=not exact,kind=2,range:[-32768,32767]"},
  });
  expectNumbers<unsigned>({
      {"3000000000", 3000000000u, ""},
      {"-1", 0, "to_number failed, err=not exact,kind=2,range:[0,4294967295]"},
  });
  expectNumbers<long>({
      {"5000000000", 5000000000L, ""},
      {"2.0", 2, ""},
      {"\"5\"", 0,
       "to_number failed, err=not a number,kind=5,range:[-9223372036854775808,9223372036854775807]"},
  });
}

// The lower bound in the warning is the smallest positive normal float, not the most negative one,
// so it must not be read as a ban on negative numbers.
TEST(ReportConverters, FloatTakesAnyNumberAndRefusesText) {
  expectNumbers<float>({
      {"7", 7.0f, ""},
      {"10.5", 10.5f, ""},
      {"\"7\"", 0.0f, "to_number failed, err=not a number,kind=5,range:[1.1754944e-38,3.4028235e+38]"},
  });
}

// A text without characters still gets a block of its own, so null tells a refused value from an
// empty one.
TEST(ReportConverters, TextIsCopiedAndAnythingElseLeavesTheMemberNull) {
  char* text = nullptr;
  EXPECT_TRUE(convert("\"\"", text).ok);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "");
  // The block belongs to the caller and is released before the same pointer is converted into
  // again.
  vl::json::free_memory(text);

  Converted const refused = convert("12", text);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(text, nullptr);
  ASSERT_EQ(refused.lines.size(), 1u);
  EXPECT_NE(refused.lines[0].find("json_to_value failed,errno="), std::string::npos);
  EXPECT_NE(refused.lines[0].find(",kind=2"), std::string::npos);
}

struct ColorCase {
  char const* json;
  std::uint8_t expected[4];
  std::size_t warnings;
};

// Each number is judged alone: in [300, -1, 2.5, 7] the first three are refused with a warning
// each and read 0, yet 7 still lands in the fourth byte. Too few numbers leave zeros and too many
// are dropped, both without a warning.
TEST(ReportConverters, ColorGroupEntryFillsItsFourBytesInOrder) {
  std::vector<ColorCase> const cases{
      {"[255, 0, 0, 128]", {255, 0, 0, 128}, 0},
      {"[1.0, 2.0, 3.0, 4.0]", {1, 2, 3, 4}, 0},
      {"[300, -1, 2.5, 7]", {0, 0, 0, 7}, 3},
      {"[9]", {9, 0, 0, 0}, 0},
      {"[]", {0, 0, 0, 0}, 0},
      {"[1, 2, 3, 4, 5, 6]", {1, 2, 3, 4}, 0},
      {"[\"1\", 2]", {0, 2, 0, 0}, 1},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.json);
    // The bytes start at 7 so that a zero in the table has to come from the conversion.
    ColorGroupEntry entry{{7, 7, 7, 7}};
    Converted const result = convert(c.json, entry);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(entry.values[i], c.expected[i]) << "byte " << i;
    EXPECT_EQ(result.lines.size(), c.warnings);
    for (auto const& line : result.lines) EXPECT_NE(line.find("range:[0,255]"), std::string::npos) << line;
  }
}

// An object in place of the array is refused as a whole: one warning naming kind 7, an object, and
// the old 7s replaced by zeros.
TEST(ReportConverters, ColorGroupEntryThatIsNotAnArrayStaysZero) {
  ColorGroupEntry entry{{7, 7, 7, 7}};
  Converted const result = convert("{\"r\": 1}", entry);
  EXPECT_FALSE(result.ok);
  for (auto byte : entry.values) EXPECT_EQ(byte, 0);
  ASSERT_EQ(result.lines.size(), 1u);
  EXPECT_NE(result.lines[0].find(",kind=7"), std::string::npos);
}

// The block holds exactly one entry: writing a surplus number past it is what the address
// sanitizer would report here.
TEST(ReportConverters, SurplusColorNumbersNeverWritePastTheirEntry) {
  vl::json::ArrayWrapper<ColorGroupEntry> group;
  EXPECT_TRUE(convert("[[1, 2, 3, 4, 5, 6, 7, 8, 9]]", group).ok);
  ASSERT_EQ(group.count, 1u);
  EXPECT_EQ(group.data[0].values[3], 4);
  // Releasing also resets the pointer, so the wrapper does not keep the address of a freed block.
  vl::json::free_memory(group);
  EXPECT_EQ(group.data, nullptr);
}

}  // namespace
