#include <common/content_type.h>

#include <gtest/gtest.h>

TEST(ContentTypeText, TableAndOutOfRange) {
  EXPECT_EQ(ContentTypeText(CONTENT_TYPE_ID(0)), nullptr);
  EXPECT_EQ(ContentTypeText(CONTENT_TYPE_ID(13)), nullptr);
  EXPECT_EQ(ContentTypeText(CONTENT_TYPE_ID(-1)), nullptr);
  EXPECT_STREQ(ContentTypeText(CONTENT_TYPE_ID(8)), "application/json; charset=UTF-8");
  EXPECT_STREQ(ContentTypeText(CONTENT_TYPE_ID(11)), "application/x-www-form-urlencoded");
  EXPECT_STREQ(ContentTypeText(CONTENT_TYPE_ID(12)), "application/octet-stream");
}

TEST(ContentTypeId, ShorterTextDecidesTheComparison) {
  struct Case {
    const char* text;
    int id;
  };
  const Case cases[] = {
      {"application/json", 8},
      {"APPLICATION/JSON; CHARSET=utf-8", 8},
      {"application/json;charset=UTF-8", 0},
      {"application/json; charset=UTF-8; boundary=x", 8},
      {"TEXT/XML", 3},
      {"image/jpg", 0},
      {"image/jpeg", 5},
      {"text", 1},
      {"", 1},
      {"video/mp4", 0},
  };
  for (auto const& c : cases) EXPECT_EQ(ContentTypeId(c.text), c.id) << c.text;
}
