// Reading the profile, storage and slicer-settings replies, and copying their records.
#include "service/load_reply.h"

#include <skyrest/detail/records/account.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using velmorin::logger::level_enum;
using velmorin::logger::testing::scoped_capture;

namespace {
// Every one of the 47 members carries a value of its own, so a member read under the wrong
// key or into the wrong place shows.
char const kFullProfile[] = R"({"code":1,"msg":"ok","data":{"user":{
  "user_type":1,"sex":2,"last_login_time":3,"coin":4,"create_time":5,"user_status":6,"score":7,
  "task_count":8,"avatar_store_type":9,"apply_designer_status":10,"is_inner":11,
  "create_day_time":12,"register_type":13,"mobile_country_id":14,"register_source":15,
  "new_message":16,"id":4294967295,"padding":18,"label":["l1","l2"],"more":["m1"],
  "birthday":"t20","balance":"t21","user_login":"t22","user_pass":"t23","user_nickname":"t24",
  "user_email":"t25","user_url":"t26","avatar":"t27","signature":"t28","last_login_ip":"t29",
  "message_key":"t30","user_activation_key":"t31","mobile":"t32","country":"t33",
  "province":"t34","city":"t35","type":"t36","login_type":"t37","professional":"t38",
  "mobile_country_code":"t39","tourist_device_id":"t40","country_type":"t41","ip_country":"t42",
  "ip_province":"t43","ip_city":"t44",
  "total":{"post_count":1,"like":2,"favorite":3,"padding":4},
  "uploadsize_status":{"used":"5 GB","total":"10 GB","used_bytes":5368709120,
                       "total_bytes":10737418240}}}})";

// The 25 texts from birthday to ip_city, in declaration order.
std::vector<char*> texts_of(UserInfoResponse const& u) {
  // The order must follow the t20 to t44 values of kFullProfile, because the expected text is
  // worked out from the index. The vector holds the record's own pointers, not copies, so it is
  // good only as long as the record's texts are.
  return {u.birthday, u.balance, u.user_login, u.user_pass, u.user_nickname, u.user_email,
          u.user_url, u.avatar, u.signature, u.last_login_ip, u.message_key,
          u.user_activation_key, u.mobile, u.country, u.province, u.city, u.type, u.login_type,
          u.professional, u.mobile_country_code, u.tourist_device_id, u.country_type,
          u.ip_country, u.ip_province, u.ip_city};
}

// Takes the bare record, not the reply, so the same checks can run on a copy after its reply is
// gone.
void expect_full_profile(UserInfoResponse const& u) {
  std::int32_t const numbers[] = {u.user_type, u.sex, u.last_login_time, u.coin, u.create_time,
                                  u.user_status, u.score, u.task_count, u.avatar_store_type,
                                  u.apply_designer_status, u.is_inner, u.create_day_time,
                                  u.register_type, u.mobile_country_id, u.register_source,
                                  u.new_message};
  // The array is listed so that entry i holds i + 1: user_type is 1 at index 0 and new_message is
  // 16 at index 15.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(numbers[i], i + 1) << "member " << i;
  EXPECT_EQ(u.id, 4294967295u);
  EXPECT_EQ(u.padding, 18);
  ASSERT_EQ(u.label.count, 2u);
  EXPECT_STREQ(u.label.data[1], "l2");
  ASSERT_EQ(u.more.count, 1u);
  EXPECT_STREQ(u.more.data[0], "m1");
  auto const texts = texts_of(u);
  // Index 0 is birthday with "t20" and index 24 is ip_city with "t44". A null text fails the
  // comparison without a crash.
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_STREQ(texts[i], ("t" + std::to_string(20 + i)).c_str()) << "text " << i;
  EXPECT_EQ(u.total.post_count, 1);
  EXPECT_EQ(u.total.padding, 4);
  EXPECT_STREQ(u.uploadsize_status.used, "5 GB");
  EXPECT_STREQ(u.uploadsize_status.total, "10 GB");
  // 5 * 2^30 needs more than 32 bits, so a narrowed figure would show.
  EXPECT_EQ(u.uploadsize_status.used_bytes, 5368709120u);
  EXPECT_EQ(u.uploadsize_status.total_bytes, 10737418240u);
}
}  // namespace

TEST(ProfileReply, FullRecord) {
  LoadedReply<UserInfo> r(kFullProfile);
  expect_full_profile(r.data().user);
}

TEST(ProfileReply, MissingNullAndWrongKinds) {
  // Has to exist before the reply is loaded, since the records counted below are logged while it
  // is read.
  scoped_capture capture(level_enum::warn);
  LoadedReply<UserInfo> r(R"({"code":1,"data":{"user":{"id":-5,"coin":"12","birthday":5,
      "label":["a",5],"more":"m","total":{"like":3},"uploadsize_status":{"used_bytes":5368709120},
      "city":null,"sex":1}}})");
  auto const& u = r.data().user;
  // A negative number reads as 0 and does not wrap round to 4294967291.
  EXPECT_EQ(u.id, 0u);
  // A number in quotes is not converted: "12" leaves coin at 0.
  EXPECT_EQ(u.coin, 0);
  EXPECT_EQ(u.sex, 1);
  EXPECT_EQ(u.birthday, nullptr);
  EXPECT_EQ(u.city, nullptr);
  // An element of the wrong kind keeps its place as a null pointer, so the count stays 2 and users
  // of the array must expect null entries.
  ASSERT_EQ(u.label.count, 2u);
  EXPECT_STREQ(u.label.data[0], "a");
  EXPECT_EQ(u.label.data[1], nullptr);
  EXPECT_EQ(u.more.data, nullptr);
  // A text where an array belongs gives no array at all, not an array of one.
  EXPECT_EQ(u.more.count, 0u);
  EXPECT_EQ(u.total.like, 3);
  EXPECT_EQ(u.total.post_count, 0);
  EXPECT_EQ(u.uploadsize_status.used_bytes, 5368709120u);
  EXPECT_EQ(u.uploadsize_status.used, nullptr);
  auto const records = capture.records();
  // Numbers that do not fit are logged as warnings, texts and arrays of the wrong kind as errors.
  // The null city and the absent keys add to neither count.
  EXPECT_EQ(count_level(records, level_enum::warn), 2);  // id and coin
  EXPECT_EQ(count_level(records, level_enum::err), 3);   // birthday, label[1], more

  // A wrong kind higher up, at data, user or total, leaves everything below it blank, but the
  // reply's own code is still read.
  for (char const* text : {R"({"code":1,"data":{"user":[]}})", R"({"code":1,"data":{}})",
                           R"({"code":1,"data":5})", R"({"code":1,"data":{"user":{"total":5}}})"}) {
    LoadedReply<UserInfo> blank(text);
    EXPECT_EQ(blank.reply.code, 1) << text;
    EXPECT_EQ(blank.data().user.label.data, nullptr) << text;
    EXPECT_EQ(blank.data().user.user_login, nullptr) << text;
    EXPECT_EQ(blank.data().user.total.like, 0) << text;
  }
}

TEST(StorageReply, UnsignedSixtyFourBitFigures) {
  struct Case {
    char const* data;
    std::uint64_t used, total;
  };
  // A whole number written as 1.0 is accepted and reads as 1. A negative number, a fraction or a
  // quoted number reads as 0, and so do both figures when data is not an object.
  for (auto const& c : {Case{R"({"used_bytes":0,"total_bytes":18446744073709551615})", 0, UINT64_MAX},
                        Case{R"({"used_bytes":1.0,"total_bytes":-1})", 1, 0},
                        Case{R"({"used_bytes":"5","total_bytes":2.5})", 0, 0},
                        Case{R"([1,2])", 0, 0}, Case{"null", 0, 0}}) {
    std::string const text = std::string(R"({"code":1,"data":)") + c.data + "}";
    LoadedReply<SapceInfo> r(text);
    EXPECT_EQ(r.data().used_bytes, c.used) << c.data;
    EXPECT_EQ(r.data().total_bytes, c.total) << c.data;
  }
}

TEST(SlicerConfigReply, SingleAndList) {
  LoadedReply<SlicerConfigResponse> one(R"({"code":1,"data":{"url":"s3://a"}})");
  EXPECT_STREQ(one.data().url, "s3://a");
  EXPECT_EQ(one.data().preSignUrl, nullptr);

  LoadedReply<std::vector<SlicerConfigResponse>> list(R"({"code":1,"data":[
      {"url":"u1","preSignUrl":"p1"},{"url":"u2","preSignUrl":7}]})");
  ASSERT_EQ(list.data().size(), 2u);
  EXPECT_STREQ(list.data()[0].preSignUrl, "p1");
  EXPECT_STREQ(list.data()[1].url, "u2");
  // The number 7 costs only this one text; the record stays in the list and keeps its url.
  EXPECT_EQ(list.data()[1].preSignUrl, nullptr);
}

TEST(ProfileCopies, OwnEveryTextAndArray) {
  // Both records are declared outside the block so that they outlive the replies they are filled
  // from.
  UserInfoResponse user{};
  SlicerConfigResponse config{};
  {
    LoadedReply<UserInfo> r(kFullProfile);
    LoadedReply<SlicerConfigResponse> s(R"({"code":1,"data":{"url":"u","preSignUrl":"p"}})");
    // After the assignment the texts and arrays still belong to the reply. The copy functions work
    // in place and replace those pointers with memory the record owns.
    user = r.data().user;
    config = s.data();
    cloudCopyUserInfoResponse(&user);
    cloudCopySlicerConfigResponse(&config);
    // Addresses can be compared only here, while the reply is still alive.
    EXPECT_NE(user.label.data, r.data().user.label.data);
    EXPECT_NE(user.uploadsize_status.used, r.data().user.uploadsize_status.used);
  }
  // The replies are destroyed by now, so a pointer that was missed in copying would refer to freed
  // memory. Every member is checked again for that reason.
  expect_full_profile(user);
  EXPECT_STREQ(config.url, "u");
  EXPECT_STREQ(config.preSignUrl, "p");
  // Freeing sets the text and array pointers to null and the array counts to 0, but leaves plain
  // numbers such as id and used_bytes as they were.
  cloudFreeUserInfoResponse(&user);
  cloudFreeSlicerConfigResponse(&config);
  for (char* text : texts_of(user)) EXPECT_EQ(text, nullptr);
  EXPECT_EQ(user.label.data, nullptr);
  EXPECT_EQ(user.more.count, 0u);
  EXPECT_EQ(user.uploadsize_status.total, nullptr);
  EXPECT_EQ(user.uploadsize_status.used_bytes, 5368709120u);
  EXPECT_EQ(user.id, 4294967295u);
  EXPECT_EQ(config.url, nullptr);
}
