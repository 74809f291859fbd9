/*
 * Checks md5Sum and the streaming cMd5 against known digests. Both yield 16 raw bytes, which
 * hex_of turns into upper-case text, so a failed comparison prints readable values. The one-shot
 * path goes through md5_hex, while the streamed tests feed write piece by piece and then call sum.
 */
#include <common/hex.h>
#include <common/md5.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hex_of(const char digest[16]) {
  // Two digits for each of the 16 bytes plus a NUL; the zero fill ends the text whether or not
  // bin2hex writes a terminator.
  char text[33] = {};
  bin2hex(text, digest, 16, "0123456789ABCDEF");
  return text;
}

std::string md5_hex(std::string const& data) {
  char digest[16];
  md5Sum(data.data(), data.size(), digest);
  return hex_of(digest);
}

struct Vector {
  const char* input;
  const char* digest;
};

// RFC 1321, appendix A.5, in upper case.
constexpr Vector rfc1321[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

}  // namespace

TEST(Md5, Rfc1321Vectors) {
  for (auto const& v : rfc1321) EXPECT_EQ(md5_hex(v.input), v.digest) << '"' << v.input << '"';
}

TEST(Md5, StreamedWritesEqualOneShot) {
  cMd5 md5;
  md5.write("ab", 2);
  md5.write("c", 1);
  char digest[16];
  md5.sum(digest);
  EXPECT_EQ(hex_of(digest), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Md5, BinaryDataWithNulBytes) {
  // The explicit length 4 keeps both NULs; built from the literal alone, the string would stop
  // after "a".
  std::string const data("a\0b\0", 4);
  cMd5 md5;
  for (char c : data) md5.write(&c, 1);
  char digest[16];
  md5.sum(digest);
  EXPECT_EQ(hex_of(digest), md5_hex(data));
  EXPECT_NE(md5_hex(data), md5_hex("ab"));
}
