/*
 * Checks the conversion between bytes and hex digits in both directions, including how much of the
 * caller's buffer is written and which exception bad input raises.
 */
#include <common/hex.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(Bin2Hex, WritesTwoDigitsPerByteAndNoTerminator) {
  char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  // 0xA0 is negative where char is signed, so its digits come out right only if it is treated as
  // unsigned.
  const char data[] = {0x0F, static_cast<char>(0xA0)};
  bin2hex(out, data, 2, "0123456789ABCDEF");
  EXPECT_EQ(std::string(out, 4), "0FA0");
  EXPECT_EQ(out[4], 'x');
}

TEST(Bin2Hex, UsesTheGivenAlphabet) {
  char out[4];
  const char data[] = {static_cast<char>(0xFF), 0x1a};
  bin2hex(out, data, 2, "0123456789abcdef");
  EXPECT_EQ(std::string(out, 4), "ff1a");
}

TEST(Hex2Bin, DecodesBothLetterCases) {
  char out[2];
  hex2bin(out, "0fA0", 4);
  EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x0F);
  EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xA0);
}

TEST(Hex2Bin, EmptyInputWritesNothing) {
  char out[1] = {'x'};
  EXPECT_NO_THROW(hex2bin(out, "", 0));
  EXPECT_EQ(out[0], 'x');
}

TEST(Hex2Bin, RefusesBadInput) {
  struct Case {
    std::string hex;
    const char* message;
  };
  // The 0xC3 row has an even length, so it reaches the digit check, not the size check. The split
  // literal keeps the last 0 out of the \x80 escape.
  const Case cases[] = {
      {"0g", "Invalid hex data: "},
      {"abc", "Odd hex data size"},
      {std::string("a") + static_cast<char>(0xC3), "Invalid hex data: "},
      {"00\x80" "0", "Invalid hex data: "},
      {"0 ", "Invalid hex data: "},
  };
  for (auto const& c : cases) {
    char out[4] = {};
    try {
      hex2bin(out, c.hex.data(), static_cast<unsigned>(c.hex.size()));
      ADD_FAILURE() << "no exception for " << c.hex;
    } catch (std::runtime_error const& e) {
      EXPECT_STREQ(e.what(), c.message) << c.hex;
    }
  }
}

// Output is written pair by pair: 41 is stored as 'A' before zz throws, so a caller may be left
// with a partly filled buffer.
TEST(Hex2Bin, KeepsBytesProducedBeforeABadPair) {
  char out[2] = {0, 0};
  EXPECT_THROW(hex2bin(out, "41zz", 4), std::runtime_error);
  EXPECT_EQ(out[0], 'A');
}
