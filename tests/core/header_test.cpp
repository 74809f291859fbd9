// The header list: byte-ordered names, values per name in insertion order, the names block.
#include <skyrest/cloud_api.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The names block is a run of NUL-ended names closed by an empty one, so the walk skips each name
// and its NUL until it lands on a NUL. Names A, A and B become "A|A|B|".
std::string namesOf(IHeader& header) {
  std::string out;
  for (char const* at = header.names(); *at; at += std::strlen(at) + 1) out += std::string(at) + "|";
  return out;
}

// The test framework builds a new fixture object for each test, so every test gets a list of its
// own.
struct HeaderTest : ::testing::Test {
  IHeader* header = cloud_newHeader();
  ~HeaderTest() override { header->release(); }
};

TEST_F(HeaderTest, FreshListIsEmpty) {
  EXPECT_EQ(header->size(), 0u);
  EXPECT_EQ(*header->names(), '\0');
  EXPECT_STREQ(header->serialize("A"), "");
}

TEST_F(HeaderTest, RepeatedNamesAreListedOncePerValueAndJoinedWithComma) {
  header->append("A", "1");
  header->append("A", "2");
  header->append("B", "3");
  EXPECT_EQ(header->size(), 3u);
  EXPECT_EQ(namesOf(*header), "A|A|B|");
  EXPECT_STREQ(header->serialize("A"), "1,2");
  EXPECT_STREQ(header->serialize("B"), "3");
  EXPECT_STREQ(header->serialize("a"), "");

  // Setting drops both values of A before it stores one, so the size goes from 3 to 2; a null
  // value only drops.
  header->set("A", "9");
  EXPECT_EQ(header->size(), 2u);
  EXPECT_STREQ(header->serialize("A"), "9");
  header->set("A", nullptr);
  EXPECT_EQ(namesOf(*header), "B|");
}

TEST_F(HeaderTest, NamesAreOrderedByteWiseAndCaseMatters) {
  header->append("b", "1");
  header->append("B", "2");
  header->append("a", "3");
  header->append("ab", "4");
  // B is 0x42 and a is 0x61, so upper case comes first, and a precedes ab as its prefix.
  EXPECT_EQ(namesOf(*header), "B|a|ab|b|");
}

TEST_F(HeaderTest, NullArgumentsAreRefused) {
  EXPECT_FALSE(header->append(nullptr, "x"));
  EXPECT_FALSE(header->append("x", nullptr));
  // Only a null name is refused by set, since a null value there means removal.
  EXPECT_FALSE(header->set(nullptr, "x"));
  EXPECT_STREQ(header->serialize(nullptr), "");
  EXPECT_EQ(header->size(), 0u);
}

}  // namespace
