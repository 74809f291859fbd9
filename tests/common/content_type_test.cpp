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

// The media type decides; its parameters and the blanks around them do not. A media type that
// is the start of one in the table still matches it.
TEST(ContentTypeId, TheMediaTypeDecidesWhateverItsParameters) {
  struct Case {
    const char* text;
    int id;
  };
  const Case cases[] = {
      {"application/json", 8},
      {"APPLICATION/JSON; CHARSET=utf-8", 8},
      {"application/json;charset=UTF-8", 8},
      {"Application/JSON; charset=utf-8", 8},
      {" application/json ;charset=utf-8", 8},
      {"application/json\t; charset=utf-8", 8},
      {"application/json; charset=UTF-8; boundary=x", 8},
      {"application/jsonx", 0},
      {"application/json-patch+json", 0},
      {"text/html;charset=utf-8", 1},
      {"text/xml; charset=utf-8", 3},
      {"TEXT/XML", 3},
      {"image/jpg", 0},
      {"image/jpeg", 5},
      {"text", 1},
      {"", 1},
      {"video/mp4", 0},
  };
  for (auto const& c : cases) EXPECT_EQ(ContentTypeId(c.text), c.id) << c.text;
}
