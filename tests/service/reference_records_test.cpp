// Reading the reference-data replies and the host's copies of their records.
#include "load_reply.h"

#include <skyrest/detail/records/reference_data.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using velmorin::logger::level_enum;
using velmorin::logger::testing::scoped_capture;

// The envelope also holds a pageData key that these tests never read; it must not disturb the list
// beside it.
TEST(CountryReply, FullItemsKeepReplyOrder) {
  LoadedReply<std::vector<CountryResponse>> r(R"({"code":1,"msg":"ok","pageData":{"page":1},
    "data":[{"id":86,"hot":1,"code":"CN","name":"China","code2":"CHN","name_cn":"中国",
             "tag":"c","prefix":"+86","idn":"cn"},
            {"id":49,"hot":0,"code":"DE","name":"Germany","code2":"DEU","name_cn":"德国",
             "tag":"d","prefix":"+49","idn":"de"}]})");
  ASSERT_EQ(r.reply.code, 1);
  ASSERT_EQ(r.data().size(), 2u);
  auto const& cn = r.data()[0];
  EXPECT_EQ(cn.id, 86);
  EXPECT_EQ(cn.hot, 1);
  EXPECT_STREQ(cn.code, "CN");
  EXPECT_STREQ(cn.name, "China");
  EXPECT_STREQ(cn.code2, "CHN");
  EXPECT_STREQ(cn.name_cn, "中国");
  EXPECT_STREQ(cn.tag, "c");
  EXPECT_STREQ(cn.prefix, "+86");
  EXPECT_STREQ(cn.idn, "cn");
  EXPECT_STREQ(r.data()[1].code, "DE");
}

// A bad value costs its own field and nothing else: the item stays in the list, and the keys after
// the bad one are still read. The text item "x" gives a record of zeros and null pointers.
TEST(CountryReply, WrongKindsAndNonObjectItemsLeaveOnlyTheirFields) {
  // The capture has to exist before the reply is built, since the messages are logged while the
  // LoadedReply constructor parses.
  scoped_capture capture(level_enum::warn);
  // Item 2 is not an object; item 3 has a numeric code, a null name and unknown keys, in a
  // shuffled order.
  LoadedReply<std::vector<CountryResponse>> r(R"({"code":1,"data":[
      {"id":1,"code":"A"}, "x",
      {"idn":"i","extra":[1,2],"code":86,"name":null,"id":5.0,"hot":5.5}]})");
  ASSERT_EQ(r.data().size(), 3u);
  EXPECT_STREQ(r.data()[0].code, "A");
  auto const& blank = r.data()[1];
  EXPECT_EQ(blank.id, 0);
  EXPECT_EQ(blank.code, nullptr);
  EXPECT_EQ(blank.idn, nullptr);
  auto const& odd = r.data()[2];
  EXPECT_EQ(odd.code, nullptr);
  EXPECT_EQ(odd.name, nullptr);
  EXPECT_STREQ(odd.idn, "i");
  // A number written with a decimal point is accepted if it is whole: 5.0 reads as 5, while 5.5 is
  // neither rounded nor cut to 5 but leaves 0.
  EXPECT_EQ(odd.id, 5);
  EXPECT_EQ(odd.hot, 0);
  auto const records = capture.records();
  // The null name is silent: it leaves a null pointer just as the numeric code does, but adds no
  // record, so the count stays at 1.
  EXPECT_EQ(count_level(records, level_enum::err), 1);   // the numeric code
  EXPECT_EQ(count_level(records, level_enum::warn), 1);  // the fractional hot
}

TEST(ReasonReply, NumbersTextsAndPadding) {
  LoadedReply<std::vector<ReasonResponse>> r(R"({"code":1,"data":[
      {"id":3,"reason":7,"push":1,"ui_style":2,"popup":1,"padding":9,"desc":"d","type":"t",
       "help_url":"https://h"},
      {"id":4,"reason":"seven","desc":"only"}]})");
  ASSERT_EQ(r.data().size(), 2u);
  auto const& full = r.data()[0];
  EXPECT_EQ(full.id, 3);
  EXPECT_EQ(full.reason, 7);
  EXPECT_EQ(full.push, 1);
  EXPECT_EQ(full.ui_style, 2);
  EXPECT_EQ(full.popup, 1);
  EXPECT_EQ(full.padding, 9);
  EXPECT_STREQ(full.desc, "d");
  EXPECT_STREQ(full.type, "t");
  EXPECT_STREQ(full.help_url, "https://h");
  auto const& sparse = r.data()[1];
  // The text "seven" in a number field gives 0, and desc, which comes after it, is still read.
  EXPECT_EQ(sparse.reason, 0);
  EXPECT_EQ(sparse.padding, 0);
  EXPECT_STREQ(sparse.desc, "only");
  EXPECT_EQ(sparse.type, nullptr);
}

TEST(MaterialReply, ReadsItemsAndEmptyData) {
  LoadedReply<std::vector<MaterialResponse>> full(
      R"({"code":1,"data":[{"ver_num":3,"padding":1,"type_name":"PLA","sku":"S-1"}]})");
  ASSERT_EQ(full.data().size(), 1u);
  EXPECT_EQ(full.data()[0].ver_num, 3);
  EXPECT_EQ(full.data()[0].padding, 1);
  EXPECT_STREQ(full.data()[0].type_name, "PLA");
  EXPECT_STREQ(full.data()[0].sku, "S-1");

  // An empty array, null, a missing key and a lone object all give an empty list. The envelope's
  // code is read regardless, so a caller can't tell these four apart from code and data alone.
  for (char const* text : {R"({"code":1,"data":[]})", R"({"code":1,"data":null})",
                           R"({"code":1})", R"({"code":1,"data":{"ver_num":3}})"}) {
    LoadedReply<std::vector<MaterialResponse>> empty(text);
    EXPECT_EQ(empty.reply.code, 1) << text;
    EXPECT_TRUE(empty.data().empty()) << text;
  }
}

TEST(RegionReply, DataOfEveryShape) {
  LoadedReply<RegionResponse> full(
      R"({"code":1,"data":{"city":"Berlin","province":"BE","country":"DE"}})");
  EXPECT_STREQ(full.data().country, "DE");
  EXPECT_STREQ(full.data().province, "BE");
  EXPECT_STREQ(full.data().city, "Berlin");

  // Here data is one record, not a list, so the array is the wrong shape. All three texts must
  // give null pointers, never empty strings, which means a reader has to check for null before
  // using a text.
  for (char const* text : {R"({"code":1,"data":["DE"]})", R"({"code":1,"data":null})",
                           R"({"code":1,"data":{"country":5,"province":null}})"}) {
    LoadedReply<RegionResponse> odd(text);
    EXPECT_EQ(odd.reply.code, 1) << text;
    EXPECT_EQ(odd.data().country, nullptr) << text;
    EXPECT_EQ(odd.data().province, nullptr) << text;
    EXPECT_EQ(odd.data().city, nullptr) << text;
  }
}

// Nothing is kept from a text that can't be read to its end: the third one already contains
// "code":1 before it breaks off, yet code stays 0. "[1,2]" is valid JSON but not an object, and
// counts as unreadable too. Code 0 therefore also stands for "no envelope was read".
TEST(ReplyEnvelope, UnreadableTextLeavesTheFreshEnvelope) {
  for (char const* text : {"not json", "[1,2]", R"({"code":1,"data":)", ""}) {
    LoadedReply<std::vector<CountryResponse>> r(text);
    EXPECT_EQ(r.reply.code, 0) << text;
    EXPECT_TRUE(r.reply.msg.empty()) << text;
    EXPECT_TRUE(r.data().empty()) << text;
  }
}

// The host's copy must own every text: the library's record is released before the copy is
// read, so AddressSanitizer sees any text still shared.
TEST(ReferenceCopies, OutliveTheLibraryRecord) {
  RegionResponse region{};
  {
    LoadedReply<RegionResponse> r(R"({"code":1,"data":{"country":"DE","province":""}})");
    region = r.data();
    // Until this call region holds the same pointers as the reply's record. The copy replaces them
    // in place, so it must come after the assignment and before the block ends.
    cloudCopyRegionResponse(&region);
    EXPECT_NE(region.country, r.data().country);
  }
  EXPECT_STREQ(region.country, "DE");
  EXPECT_EQ(region.province, nullptr);  // an empty text is not copied
  EXPECT_EQ(region.city, nullptr);
  // The release sets the pointers back to null, and that is what lets the next call run on the
  // same record without freeing twice.
  cloudFreeRegionResponse(&region);
  EXPECT_EQ(region.country, nullptr);
  cloudFreeRegionResponse(&region);  // a second release finds nothing to free

  CountryResponse country{};
  ReasonResponse reason{};
  MaterialResponse material{};
  {
    LoadedReply<std::vector<CountryResponse>> c(
        R"({"code":1,"data":[{"id":7,"code":"CN","name":"n","code2":"c2","name_cn":"nc","tag":"t","prefix":"p","idn":"i"}]})");
    LoadedReply<std::vector<ReasonResponse>> rs(
        R"({"code":1,"data":[{"id":2,"desc":"d","type":"t","help_url":"h"}]})");
    LoadedReply<std::vector<MaterialResponse>> m(
        R"({"code":1,"data":[{"ver_num":4,"type_name":"PLA","sku":"S"}]})");
    country = c.data()[0];
    reason = rs.data()[0];
    material = m.data()[0];
    // All three replies must still be alive here, as each copy reads its texts from memory that
    // the reply's destructor frees at the end of the block.
    cloudCopyCountryResponse(&country);
    cloudCopyReasonResponse(&reason);
    cloudCopyMaterialResponse(&material);
  }
  EXPECT_EQ(country.id, 7);
  EXPECT_STREQ(country.code, "CN");
  EXPECT_STREQ(country.idn, "i");
  EXPECT_STREQ(reason.desc, "d");
  EXPECT_STREQ(reason.help_url, "h");
  EXPECT_EQ(material.ver_num, 4);
  EXPECT_STREQ(material.sku, "S");
  cloudFreeCountryResponse(&country);
  cloudFreeReasonResponse(&reason);
  cloudFreeMaterialResponse(&material);
  // A release clears the texts but leaves plain numbers alone, so id is still 7 afterwards; a
  // non-zero id does not mean that the record still has its texts.
  EXPECT_EQ(country.code, nullptr);
  EXPECT_EQ(country.id, 7);
  EXPECT_EQ(reason.type, nullptr);
  EXPECT_EQ(material.type_name, nullptr);
}
