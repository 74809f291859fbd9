// The value converters: every number type at and past its limits, texts, colours, arrays.

#include "fixture_records.h"
#include "log_capture.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using vl::json::json_to_value;

namespace {

// A refused number stores 0 and writes one warning naming the error, the kind and the range.
template <typename T>
struct NumberCase {
  char const* json;
  bool accepted;
  T expected;
  char const* error = "";  // "not exact" or "not a number" when refused
  // The value's boost::json::kind as the log prints it: 0 null, 1 bool, 2 int64, 3 uint64, 4
  // double, 5 string, 6 array, 7 object. It depends on how the parser stored the text, so
  // 2147483648 is kind 2 while 2147483648.0 is kind 4.
  int kind = 0;
};

// Sends each text through the real parser and then through json_to_value, checking the result, the
// stored value and the log together. range is the "min,max" text the warning must print for T, so
// it is compared as text and decides nothing about which cases are accepted.
template <typename T>
void check_numbers(std::vector<NumberCase<T>> const& cases, std::string const& range) {
  for (auto const& c : cases) {
    SCOPED_TRACE(c.json);
    auto const value = boost::json::parse(c.json);
    // No case expects 7, so a converter that returned without writing would show up both for
    // accepted numbers and for refused ones, which must store 0.
    T member = T(7);
    fixture::scoped_capture capture(velmorin::logger::warn);
    bool const accepted = json_to_value(value, member);
    auto const lines = fixture::lines_at_least(capture.records(), velmorin::logger::warn);
    EXPECT_EQ(accepted, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(member, c.expected);
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_EQ(member, T(0));
      // A fatal check, because the next line indexes lines[0]. It returns from this helper, so the
      // remaining cases of the same call are skipped after a failure here.
      ASSERT_EQ(lines.size(), 1u);
      // The leading 3 is the record's level, put there by lines_at_least; the rest is the text the
      // converter wrote.
      EXPECT_EQ(lines[0], "3 to_number failed, err=" + std::string(c.error) +
                              ",kind=" + std::to_string(c.kind) + ",range:[" + range + "]");
    }
  }
}

constexpr char const* inexact = "not exact";
constexpr char const* not_number = "not a number";

}  // namespace

TEST(IntegerConverter, Int32) {
  // A double is accepted when it holds a whole number inside the range: 1.0 gives 1, while 1.5 is
  // not exact. Being out of range gives the same error, and the kind tells the spellings apart:
  // 2147483648 still fits int64 (2), 18446744073709551615 needs uint64 (3), and 2147483648.0 is a
  // double (4). The minimum is written as -2147483647 - 1 because the literal 2147483648 does not
  // fit an int.
  check_numbers<int>({{"1", true, 1},
                      {"1.0", true, 1},
                      {"-3.0", true, -3},
                      {"2147483647", true, 2147483647},
                      {"-2147483648", true, -2147483647 - 1},
                      {"2147483647.0", true, 2147483647},
                      {"1.5", false, 0, inexact, 4},
                      {"2147483648", false, 0, inexact, 2},
                      {"-2147483649", false, 0, inexact, 2},
                      {"2147483648.0", false, 0, inexact, 4},
                      {"18446744073709551615", false, 0, inexact, 3},
                      {"null", false, 0, not_number, 0},
                      {"true", false, 0, not_number, 1},
                      {"\"12\"", false, 0, not_number, 5},
                      {"[1]", false, 0, not_number, 6},
                      {"{}", false, 0, not_number, 7}},
                     "-2147483648,2147483647");
}

TEST(IntegerConverter, UnsignedInt32) {
  // Both -1 and 4294967296 fit int64, so they arrive as kind 2 and are refused by the range of the
  // target, not by the parser. A negative number must not wrap round to a large unsigned one.
  check_numbers<unsigned int>({{"4294967295", true, 4294967295u},
                               {"4294967295.0", true, 4294967295u},
                               {"0", true, 0u},
                               {"-1", false, 0, inexact, 2},
                               {"-1.0", false, 0, inexact, 4},
                               {"4294967296", false, 0, inexact, 2},
                               {"4294967296.0", false, 0, inexact, 4}},
                              "0,4294967295");
}

TEST(IntegerConverter, SmallTypesPrintTheirRangeAsNumbers) {
  // signed char is a character type, so printing its limits directly would put two raw characters
  // into the log line. The expected "-128,127" holds the converter to widening them to numbers
  // first.
  check_numbers<signed char>({{"127", true, 127},
                              {"-128", true, -128},
                              {"128", false, 0, inexact, 2},
                              {"-129.0", false, 0, inexact, 4}},
                             "-128,127");
  check_numbers<short>({{"32767", true, 32767},
                        {"-32768", true, -32768},
                        {"32768", false, 0, inexact, 2},
                        {"\"1\"", false, 0, not_number, 5}},
                       "-32768,32767");
}

TEST(IntegerConverter, Int64AtThePowerOfTwoEdges) {
  // Doubles just below 2^63 lie 1024 apart, so 9223372036854774784.0, which is 2^63 - 1024, is the
  // largest one that fits. The next double is 2^63 itself and is refused. The minimum is accepted
  // as integer text, but the same value spelled with .0 is refused, so the two spellings differ at
  // this edge.
  check_numbers<long>({{"9223372036854775807", true, std::numeric_limits<long>::max()},
                       {"-9223372036854775808", true, std::numeric_limits<long>::min()},
                       {"9223372036854774784.0", true, 9223372036854774784L},
                       {"-9223372036854774784.0", true, -9223372036854774784L},
                       {"9223372036854775808", false, 0, inexact, 3},
                       {"18446744073709551615", false, 0, inexact, 3},
                       {"9223372036854775808.0", false, 0, inexact, 4},
                       {"-9223372036854775808.0", false, 0, inexact, 4},
                       {"1e19", false, 0, inexact, 4},
                       {"0.5", false, 0, inexact, 4}},
                      "-9223372036854775808,9223372036854775807");
}

TEST(IntegerConverter, UnsignedInt64AtThePowerOfTwoEdges) {
  // Here the last double that fits is 18446744073709549568.0, which is 2^64 - 2048, and the next
  // one, 2^64, is refused. 9223372036854775807 arrives as int64 and 18446744073709551615 as
  // uint64, so both integer kinds have to convert.
  check_numbers<unsigned long>(
      {{"18446744073709551615", true, std::numeric_limits<unsigned long>::max()},
       {"9223372036854775807", true, 9223372036854775807UL},
       {"18446744073709549568.0", true, 18446744073709549568UL},
       {"0.0", true, 0UL},
       {"-1", false, 0, inexact, 2},
       {"18446744073709551616.0", false, 0, inexact, 4},
       {"-1.0", false, 0, inexact, 4},
       {"false", false, 0, not_number, 1}},
      "0,18446744073709551615");
}

TEST(FloatingConverter, FloatTakesAnyNumberAndOverflowsToInfinity) {
  float const inf = std::numeric_limits<float>::infinity();
  // The printed range starts at numeric_limits<float>::min(), the smallest positive normal value,
  // and does not limit what is read: -1e300 lies below it and is accepted as minus infinity. A
  // refusal therefore comes from the kind of the value alone, as for "1" in quotes or null.
  check_numbers<float>({{"1", true, 1.0f},
                        {"0.25", true, 0.25f},
                        {"18446744073709551615", true, 18446744073709551615.0f},
                        {"1e300", true, inf},
                        {"-1e300", true, -inf},
                        {"3.4028235e+38", true, std::numeric_limits<float>::max()},
                        {"\"1\"", false, 0, not_number, 5},
                        {"null", false, 0, not_number, 0}},
                       "1.1754944e-38,3.4028235e+38");
}

TEST(FloatingConverter, Double) {
  // As for float, the lower number in the range text is the smallest positive normal double, and
  // -2 is accepted all the same. 18446744073709551615 has more digits than a double holds and is
  // rounded to the nearest one instead of being refused as not exact.
  check_numbers<double>({{"1e300", true, 1e300},
                         {"-2", true, -2.0},
                         {"18446744073709551615", true, 18446744073709551615.0},
                         {"true", false, 0, not_number, 1}},
                        "2.2250738585072014e-308,1.7976931348623157e+308");
}

TEST(TextConverter, CharPointerCopiesUpToTheFirstNul) {
  auto const value = boost::json::parse(R"("ab\u0000cd")");
  char* text = nullptr;
  std::string whole;
  ASSERT_TRUE(json_to_value(value, text));
  ASSERT_TRUE(json_to_value(value, whole));
  EXPECT_STREQ(text, "ab");
  // The length 5 is given because building the expected string from the literal alone would stop
  // at the NUL.
  EXPECT_EQ(whole, std::string("ab\0cd", 5));
  // The text belongs to the caller and is released with std::free, so the converter has to
  // allocate it with the matching C functions.
  std::free(text);
}

TEST(TextConverter, NonStringsLeaveTheMemberAndLogTheKind) {
  struct Case {
    char const* json;
    int kind;
  };
  for (auto const c : {Case{"12", 2}, Case{"null", 0}, Case{"[\"a\"]", 6}, Case{"1.5", 4}}) {
    SCOPED_TRACE(c.json);
    auto const value = boost::json::parse(c.json);
    char kept[] = "kept";
    char* text = kept;
    std::string whole = "kept";
    fixture::scoped_capture capture(velmorin::logger::warn);
    EXPECT_FALSE(json_to_value(value, text));
    EXPECT_FALSE(json_to_value(value, whole));
    // Compares addresses, not characters: the refused read must neither replace the pointer nor
    // free the old text, which here is a local array.
    EXPECT_EQ(text, kept);
    EXPECT_EQ(whole, "kept");
    auto const expected = fixture::refused_line(boost::json::error::not_string, c.kind);
    // The same line is expected twice, once from the char* converter and once from the std::string
    // one.
    EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
              (std::vector<std::string>{expected, expected}));
  }
}

TEST(BoolConverter, OnlyTrueAndFalse) {
  bool member = false;
  EXPECT_TRUE(json_to_value(boost::json::parse("true"), member));
  EXPECT_TRUE(member);
  fixture::scoped_capture capture(velmorin::logger::warn);
  EXPECT_FALSE(json_to_value(boost::json::parse("0"), member));
  // A refused bool keeps its earlier value, unlike a refused number, which becomes 0. The member
  // is true at this point, so reading 0 as false would be noticed.
  EXPECT_TRUE(member);
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
            std::vector<std::string>{fixture::refused_line(boost::json::error::not_bool, 2)});
}

TEST(ColorConverter, PacksThreeOrFourChannels) {
  struct Case {
    char const* json;
    std::uint32_t expected;
  };
  // The first three channels go to bits 16, 8 and 0, and a fourth goes to bit 24: [1,2,3,4] gives
  // 0x04010203. Each channel keeps its low eight bits, so 256 becomes 00 while -1 and 511 become
  // FF. With five items the fourth is not used either, and the top byte stays 0.
  for (auto const c : {Case{"[255,128,0]", 0x00FF8000u}, Case{"[1,2,3,4]", 0x04010203u},
                       Case{"[256,0,0]", 0x00000000u}, Case{"[-1,0,511]", 0x00FF00FFu},
                       Case{"[1,2,3,4,5]", 0x00010203u}}) {
    SCOPED_TRACE(c.json);
    auto color = static_cast<PackedColor>(0xDEADBEEFu);
    EXPECT_TRUE(json_to_value(boost::json::parse(c.json), color));
    EXPECT_EQ(static_cast<std::uint32_t>(color), c.expected);
  }
}

TEST(ColorConverter, RefusalsLeaveTheMember) {
  struct Case {
    char const* json;
    boost::json::error error;
    int kind;
  };
  using boost::json::error;
  // One bad channel refuses the whole colour, even the optional fourth. Channels are stricter than
  // int members: 3.0 is not exact here, although an int accepts 1.0. The logged kind is that of
  // the outer value, so a bad item inside an array still prints 6.
  for (auto const c : {Case{"[255,128]", error::size_mismatch, 6}, Case{"[]", error::size_mismatch, 6},
                       Case{"[3.0,0,0]", error::not_exact, 6}, Case{"[0,2.5,0]", error::not_exact, 6},
                       Case{"[0,0,18446744073709551615]", error::not_exact, 6},
                       Case{"[\"255\",0,0]", error::not_number, 6}, Case{"[1,2,3,null]", error::not_number, 6},
                       Case{"7", error::not_array, 2}, Case{"{\"r\":1}", error::not_array, 7}}) {
    SCOPED_TRACE(c.json);
    auto color = static_cast<PackedColor>(0xDEADBEEFu);
    fixture::scoped_capture capture(velmorin::logger::warn);
    EXPECT_FALSE(json_to_value(boost::json::parse(c.json), color));
    EXPECT_EQ(static_cast<std::uint32_t>(color), 0xDEADBEEFu);
    EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
              std::vector<std::string>{fixture::refused_line(c.error, c.kind)});
  }
}

TEST(ArrayConverter, RefusedItemsKeepTheirSlotAndTheRestAreRead) {
  fixture::scoped_capture capture(velmorin::logger::warn);
  vl::json::ArrayWrapper<int> ints;
  ASSERT_TRUE(json_to_value(boost::json::parse(R"([1, 2.5, "x", 4])"), ints));
  ASSERT_EQ(ints.count, 4u);
  // The number converter stores 0 for both refused items, and 4 stays at index 3, so positions
  // match those in the reply.
  EXPECT_EQ((std::vector<int>(ints.data, ints.data + 4)), (std::vector<int>{1, 0, 0, 4}));

  vl::json::ArrayWrapper<char*> texts;
  ASSERT_TRUE(json_to_value(boost::json::parse(R"(["a", 7, "c"])"), texts));
  ASSERT_EQ(texts.count, 3u);
  EXPECT_STREQ(texts.data[0], "a");
  // A refused text writes nothing, so the slot shows the null it was created with. Readers of such
  // arrays have to expect null between valid texts.
  EXPECT_EQ(texts.data[1], nullptr);
  EXPECT_STREQ(texts.data[2], "c");

  vl::json::ArrayWrapper<short> shorts;
  ASSERT_TRUE(json_to_value(boost::json::parse("[40000, -5]"), shorts));
  EXPECT_EQ(shorts.data[0], 0);
  EXPECT_EQ(shorts.data[1], -5);

  vl::json::ArrayWrapper<PackedColor> colors;
  ASSERT_TRUE(json_to_value(boost::json::parse("[[1,2,3],[1]]"), colors));
  EXPECT_EQ(static_cast<std::uint32_t>(colors.data[0]), 0x00010203u);
  EXPECT_EQ(static_cast<std::uint32_t>(colors.data[1]), 0u);

  // One capture spans all four reads, so the lines come in the order of the reads: two for ints,
  // then one each for texts, shorts and colors.
  auto const lines = fixture::lines_at_least(capture.records(), velmorin::logger::warn);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "3 to_number failed, err=not exact,kind=4,range:[-2147483648,2147483647]");
  EXPECT_EQ(lines[1], "3 to_number failed, err=not a number,kind=5,range:[-2147483648,2147483647]");
  EXPECT_EQ(lines[2], fixture::refused_line(boost::json::error::not_string, 2));
  EXPECT_EQ(lines[3], "3 to_number failed, err=not exact,kind=2,range:[-32768,32767]");
  EXPECT_EQ(lines[4], fixture::refused_line(boost::json::error::size_mismatch, 6));
  vl::json::free_memory(ints);
  vl::json::free_memory(texts);
  vl::json::free_memory(shorts);
  vl::json::free_memory(colors);
}

TEST(ArrayConverter, EmptyArrayGetsABlockAndANonArrayLeavesTheMember) {
  vl::json::ArrayWrapper<double> values;
  ASSERT_TRUE(json_to_value(boost::json::parse("[]"), values));
  // An empty array in the reply can be told from a missing one: data is not null although count is
  // 0. The block still has to be released.
  EXPECT_NE(values.data, nullptr);
  EXPECT_EQ(values.count, 0u);
  // The wrapper is used again below, so the release must also reset it to null and 0, which the
  // refused read then leaves in place.
  vl::json::free_memory(values);

  fixture::scoped_capture capture(velmorin::logger::warn);
  EXPECT_FALSE(json_to_value(boost::json::parse(R"({"0":1})"), values));
  EXPECT_EQ(values.data, nullptr);
  EXPECT_EQ(values.count, 0u);
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
            std::vector<std::string>{fixture::refused_line(boost::json::error::not_array, 7)});
}
