// Reading the login and OAuth token replies, and the host's copies of their records.
#include "service/load_reply.h"

#include <skyrest/api/account/login_reply.h>

#include <gtest/gtest.h>

using velmorin::logger::level_enum;
using velmorin::logger::testing::scoped_capture;

namespace {
// free_memory of the whole data releases the nested user as well.
char const kFullLogin[] = R"({"code":1,"msg":"ok","data":{"token":"tok-1","user":{
    "id":11,"user_type":2,"sex":1,"user_status":1,"task_count":3,"avatar_store_type":1.5,
    "apply_designer_status":0,"mobile_country_id":86,"birthday":"2000-01-01","user_login":"u",
    "user_pass":"hash","user_nickname":"nick","user_email":"e@x","user_url":"url","avatar":"a",
    "signature":"s","mobile":"123","casdoor_user_id":"cid","casdoor_user_token":"ctok",
    "casdoor_user":{"display_name":"D","avatar":"A","email":"E","phone":"P"}}}})";
}  // namespace

// Whole JSON numbers must also fill the float fields, so task_count 3 reads as 3.0f. The token is
// compared as a string object, while the user's texts are C strings and need a comparison by
// content.
TEST(LoginReply, FullRecord) {
  LoadedReply<LoginDataImpl> r(kFullLogin);
  EXPECT_EQ(r.data().token, "tok-1");
  auto const& u = r.data().user;
  EXPECT_EQ(u.id, 11);
  EXPECT_EQ(u.user_type, 2);
  EXPECT_EQ(u.sex, 1);
  EXPECT_EQ(u.user_status, 1);
  EXPECT_FLOAT_EQ(u.task_count, 3.0f);
  EXPECT_FLOAT_EQ(u.avatar_store_type, 1.5f);
  EXPECT_FLOAT_EQ(u.mobile_country_id, 86.0f);
  EXPECT_STREQ(u.birthday, "2000-01-01");
  EXPECT_STREQ(u.user_login, "u");
  EXPECT_STREQ(u.user_pass, "hash");
  EXPECT_STREQ(u.user_nickname, "nick");
  EXPECT_STREQ(u.user_email, "e@x");
  EXPECT_STREQ(u.user_url, "url");
  EXPECT_STREQ(u.avatar, "a");
  EXPECT_STREQ(u.signature, "s");
  EXPECT_STREQ(u.mobile, "123");
  EXPECT_STREQ(u.casdoor_user_id, "cid");
  EXPECT_STREQ(u.casdoor_user_token, "ctok");
  EXPECT_STREQ(u.casdoor_user.display_name, "D");
  EXPECT_STREQ(u.casdoor_user.phone, "P");
}

// A member that is missing or of the wrong kind keeps its default, 0 for numbers and null for
// texts, and does not spoil the members around it.
TEST(LoginReply, MissingAndWrongKinds) {
  LoadedReply<LoginDataImpl> no_user(R"({"code":1,"data":{"token":"t"}})");
  EXPECT_EQ(no_user.data().token, "t");
  EXPECT_EQ(no_user.data().user.id, 0);
  EXPECT_EQ(no_user.data().user.user_login, nullptr);

  LoadedReply<LoginDataImpl> no_data(R"({"code":1})");
  EXPECT_TRUE(no_data.data().token.empty());

  // Nothing is converted: id 2.5 is not cut to 2 but stays 0, and the number 7 does not become the
  // text "7" but leaves user_login null. The members sex and mobile, beside them, are still read.
  LoadedReply<LoginDataImpl> fractional(
      R"({"code":1,"data":{"user":{"id":2.5,"sex":1,"user_login":7,"mobile":"m"}}})");
  EXPECT_EQ(fractional.data().user.id, 0);
  EXPECT_EQ(fractional.data().user.sex, 1);
  EXPECT_EQ(fractional.data().user.user_login, nullptr);
  EXPECT_STREQ(fractional.data().user.mobile, "m");

  // None of these three is an object, so the nested record stays empty while the avatar, which
  // belongs to the outer user, survives.
  for (char const* casdoor : {"null", "\"x\"", "[1]"}) {
    // The capture has to exist before the reply is parsed, or messages logged during parsing would
    // be missed and the check for no records would mean nothing.
    scoped_capture capture(level_enum::debug);
    std::string const text = std::string(R"({"code":1,"data":{"user":{"avatar":"a","casdoor_user":)") +
                             casdoor + "}}}";
    LoadedReply<LoginDataImpl> r(text);
    EXPECT_STREQ(r.data().user.avatar, "a") << casdoor;
    EXPECT_EQ(r.data().user.casdoor_user.display_name, nullptr) << casdoor;
    EXPECT_TRUE(capture.records().empty()) << casdoor;  // above trace: nothing
  }
}

// The value is a signed 64-bit number. 9223372036854775807 is the largest that fits and is kept;
// one more gives 0 rather than wrapping to a negative number or stopping at the maximum. A
// fraction and a quoted number give 0 too, while -1 is in range and passes through.
TEST(AccessTokenReply, ExpiresRange) {
  struct Case {
    char const* expires;
    std::int64_t value;
  };
  for (auto const& c : {Case{"7200", 7200}, Case{"9223372036854775807", INT64_MAX},
                        Case{"9223372036854775808", 0}, Case{"3.5", 0}, Case{"\"1\"", 0},
                        Case{"-1", -1}}) {
    std::string const text = std::string(R"({"code":1,"data":{"id_token":"i","token_type":"Bearer",
        "scope":"s","access_token":"a","refresh_token":"r","expires":)") + c.expires + "}}";
    LoadedReply<AccessTokenResponse> r(text);
    EXPECT_EQ(r.data().expires, c.value) << c.expires;
    // A rejected expires must not cost the other members, so the refresh token is checked for
    // every case.
    EXPECT_STREQ(r.data().refresh_token, "r") << c.expires;
  }
  LoadedReply<AccessTokenResponse> numeric(R"({"code":1,"data":{"access_token":5,"scope":"s"}})");
  EXPECT_EQ(numeric.data().access_token, nullptr);
  EXPECT_STREQ(numeric.data().scope, "s");
}

// Both replies are destroyed at the end of the inner block, so everything read after it must come
// from memory that the copies own.
TEST(LoginCopies, OwnTheirTexts) {
  LoginResponse user{};
  AccessTokenResponse tokens{};
  {
    LoadedReply<LoginDataImpl> r(kFullLogin);
    LoadedReply<AccessTokenResponse> t(
        R"({"code":1,"data":{"id_token":"i","token_type":"","access_token":"a","expires":9}})");
    // The assignment alone leaves the text pointers aimed at the reply's strings. The copy
    // functions then work in place and give the record texts of its own, so they must run while
    // the replies are still alive.
    user = r.data().user;
    tokens = t.data();
    cloudCopyLoginResponse(&user);
    cloudCopyAccessTokenResponse(&tokens);
    // Compares addresses, not contents, and does so in the nested record, which a copy of only the
    // outer texts would leave shared.
    EXPECT_NE(user.casdoor_user.email, r.data().user.casdoor_user.email);
  }
  EXPECT_EQ(user.id, 11);
  EXPECT_STREQ(user.user_pass, "hash");
  EXPECT_STREQ(user.casdoor_user_token, "ctok");
  EXPECT_STREQ(user.casdoor_user.email, "E");
  EXPECT_STREQ(tokens.id_token, "i");
  // The reply had an empty token_type, and the host's record holds null for it, not a pointer to
  // an empty text.
  EXPECT_EQ(tokens.token_type, nullptr);
  EXPECT_STREQ(tokens.access_token, "a");
  EXPECT_EQ(tokens.expires, 9);
  cloudFreeLoginResponse(&user);
  cloudFreeAccessTokenResponse(&tokens);
  // Freeing sets the text pointers to null, the nested ones included, but leaves numbers alone, so
  // expires still reads 9.
  EXPECT_EQ(user.user_pass, nullptr);
  EXPECT_EQ(user.casdoor_user.email, nullptr);
  EXPECT_EQ(tokens.access_token, nullptr);
  EXPECT_EQ(tokens.expires, 9);
}
