// Reading the update-information and engine-version replies, and copying their records.
#include "load_reply.h"

#include <skyrest/detail/records/reference_data.h>

#include <gtest/gtest.h>

using velmorin::logger::level_enum;
using velmorin::logger::testing::scoped_capture;

TEST(UpdateReply, FullRecord) {
  LoadedReply<UpdateResponse> r(R"({"code":1,"msg":"","data":{"id":3,"version_code":120,
      "platform":10,"is_force_update":1,"is_show":1,"create_time":1700000000,"size":"12 MB",
      "download_url":"https://d/x.AppImage","version_name":"1.2.0","package_md5":"abc",
      "update_content_cn":"cn","update_content_us":"us","content":["a","b","c"]}})");
  auto const& u = r.data();
  EXPECT_EQ(u.id, 3);
  EXPECT_EQ(u.version_code, 120);
  EXPECT_EQ(u.platform, 10);
  EXPECT_EQ(u.is_force_update, 1);
  EXPECT_EQ(u.is_show, 1);
  EXPECT_EQ(u.create_time, 1700000000);
  EXPECT_STREQ(u.size, "12 MB");
  EXPECT_STREQ(u.download_url, "https://d/x.AppImage");
  EXPECT_STREQ(u.version_name, "1.2.0");
  EXPECT_STREQ(u.package_md5, "abc");
  EXPECT_STREQ(u.update_content_cn, "cn");
  EXPECT_STREQ(u.update_content_us, "us");
  ASSERT_EQ(u.content.count, 3u);
  EXPECT_STREQ(u.content.data[2], "c");
}

// A wrong value leaves null in a text field and 0 in a number field, and the rest of the record is
// still read.
TEST(UpdateReply, PartialAndWrongKinds) {
  scoped_capture capture(level_enum::warn);
  LoadedReply<UpdateResponse> r(
      R"({"code":1,"data":{"id":7,"size":5,"create_time":"x","content":["a",2,"c"]}})");
  auto const& u = r.data();
  EXPECT_EQ(u.id, 7);
  EXPECT_EQ(u.size, nullptr);
  EXPECT_EQ(u.create_time, 0);
  EXPECT_EQ(u.download_url, nullptr);
  // The number 2 keeps its place in content as a null pointer, so the count is 3 and "c" stays at
  // index 2. Code that walks content must check each element for null.
  ASSERT_EQ(u.content.count, 3u);
  EXPECT_STREQ(u.content.data[0], "a");
  EXPECT_EQ(u.content.data[1], nullptr);
  EXPECT_STREQ(u.content.data[2], "c");
  auto const records = capture.records();
  // The log level depends on the field, not on the value sent: a text field given a number logs an
  // error, a number field given a text logs a warning. Missing keys such as download_url log
  // nothing.
  EXPECT_EQ(count_level(records, level_enum::err), 2);  // size and content[1]
  EXPECT_EQ(count_level(records, level_enum::warn), 1);  // create_time
}

// Content that is not an array counts as empty; the text "a" does not become a list of one. In the
// last case data itself is an array, so nothing inside it is read and id stays 0 although the item
// says 1.
TEST(UpdateReply, ContentShapes) {
  struct Case {
    char const* text;
    std::uint64_t count;
  };
  for (auto const& c : {Case{R"({"code":1,"data":{"content":"a"}})", 0},
                        Case{R"({"code":1,"data":{"content":[]}})", 0},
                        Case{R"({"code":1,"data":{"content":null}})", 0},
                        Case{R"({"code":1,"data":[{"id":1}]})", 0}}) {
    LoadedReply<UpdateResponse> r(c.text);
    EXPECT_EQ(r.data().content.count, c.count) << c.text;
    EXPECT_EQ(r.data().id, 0) << c.text;
  }
}

TEST(EngineVersionReply, FullAndTextCreateTime) {
  LoadedReply<EngineVersion> full(R"({"code":1,"data":{"id":1,"version_code":2,"draft":3,
      "del_flag":4,"param_version":"p","data_url":"u","update_desc_cn":"c","update_desc_en":"e",
      "create_time":"2024-01-01","update_time":"2024-02-02"}})");
  auto const& e = full.data();
  EXPECT_EQ(e.id, 1);
  EXPECT_EQ(e.version_code, 2);
  EXPECT_EQ(e.draft, 3);
  EXPECT_EQ(e.del_flag, 4);
  EXPECT_STREQ(e.param_version, "p");
  EXPECT_STREQ(e.data_url, "u");
  EXPECT_STREQ(e.update_desc_cn, "c");
  EXPECT_STREQ(e.update_desc_en, "e");
  EXPECT_STREQ(e.create_time, "2024-01-01");
  EXPECT_STREQ(e.update_time, "2024-02-02");

  // A timestamp sent as a number is not turned into text: create_time stays null here, whereas the
  // update record reads the same number into its own create_time.
  LoadedReply<EngineVersion> numeric(R"({"code":1,"data":{"create_time":1700000000,"id":"x"}})");
  EXPECT_EQ(numeric.data().create_time, nullptr);
  EXPECT_EQ(numeric.data().id, 0);
}

// content has two levels to own, the array of pointers and the texts behind them, and both must
// outlive the reply.
TEST(UpdateCopies, OwnTheirTextsAndContent) {
  UpdateResponse update{};
  EngineVersion engine{};
  {
    LoadedReply<UpdateResponse> u(
        R"({"code":1,"data":{"id":9,"size":"1","version_name":"","content":["x",null,"z"]}})");
    LoadedReply<EngineVersion> e(R"({"code":1,"data":{"id":2,"data_url":"u","update_time":"t"}})");
    update = u.data();
    engine = e.data();
    // Before this call update points into the reply's memory, so it must run while u is alive.
    cloudCopyUpdateResponse(&update);
    cloudCopyEngineVersion(&engine);
    EXPECT_NE(update.content.data, u.data().content.data);
  }
  EXPECT_EQ(update.id, 9);
  EXPECT_STREQ(update.size, "1");
  EXPECT_EQ(update.version_name, nullptr);
  ASSERT_EQ(update.content.count, 3u);
  EXPECT_STREQ(update.content.data[0], "x");
  // The null element is copied as null and not skipped, so "z" keeps index 2.
  EXPECT_EQ(update.content.data[1], nullptr);
  EXPECT_STREQ(update.content.data[2], "z");
  EXPECT_STREQ(engine.data_url, "u");
  EXPECT_STREQ(engine.update_time, "t");
  cloudFreeUpdateResponse(&update);
  cloudFreeEngineVersion(&engine);
  EXPECT_EQ(update.size, nullptr);
  EXPECT_EQ(update.content.data, nullptr);
  EXPECT_EQ(update.content.count, 0u);
  // Releasing resets the pointers and the content count but not the numbers, so id remains 9.
  EXPECT_EQ(update.id, 9);
  EXPECT_EQ(engine.data_url, nullptr);
  EXPECT_EQ(engine.id, 2);
}
