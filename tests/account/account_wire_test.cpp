// The account, login and slicer-settings requests exactly as the stand-in cloud received them.
#include "service/cloud_fixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

using servicetest::CloudTest;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::kRefused;
using servicetest::WireCase;

class AccountWire : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    cloud_setCurrentCountry("DE");
    client->config()->setPCID("pc-1");
  }
  void TearDown() override {
    // The country is set through a free function, not on the client, so it could outlast this
    // test. Setting CN again keeps DE from reaching tests that run later.
    cloud_setCurrentCountry("CN");
    CloudTest::TearDown();
  }
};

// The expected form bodies list their pairs in alphabetical order of key, whatever the order of
// the arguments, and a null argument drops its whole pair. Values are percent-encoded, so "p w&"
// becomes p%20w%26 with %20 for the space, not a plus. The profile text of updateUser goes out as
// given, cut to the length passed: 9 keeps "sex=1&x=2". Captcha type 1 leaves out ticket and
// randstr, while 2 and -1 carry them. Since -1 % 2 is -1 in C++, a check for remainder 1 passes
// that row and a check for a nonzero remainder would fail it.
TEST_F(AccountWire, FormsAndBodies) {
  static char const* names[] = {"a.json", "b \"q\" \\.json"};
  WireCase const cases[] = {
      {"login", [](ICloudClient* c) { c->login("u@x", "p w&", 77); }, "POST", "/user/public/login", kForm,
       "mobile_country_code=DE&password=p%20w%26&pc_id=pc-1&username=u%40x", false},
      {"login without password", [](ICloudClient* c) { c->login("u", nullptr, 0); }, "POST", "/user/public/login",
       kForm, "mobile_country_code=DE&pc_id=pc-1&username=u", false},
      {"login without user", [](ICloudClient* c) { c->login(nullptr, "p", 0); }, "POST", "/user/public/login", kForm,
       "mobile_country_code=DE&password=p&pc_id=pc-1", false},
      {"access token", [](ICloudClient* c) { c->accessToken("a b/c"); }, "GET", "/v3/public/getoauthToken?code=a%20b%2Fc",
       nullptr, "", false},
      {"access token without code", [](ICloudClient* c) { c->accessToken(nullptr); }, "GET",
       "/v3/public/getoauthToken?", nullptr, "", false},
      {"logout", [](ICloudClient* c) { c->logout(); }, "POST", "/user/public/logout", kForm, "device_type=pc", true},
      {"checkNickname", [](ICloudClient* c) { c->checkNickname("n k"); }, "POST", "/user/public/check_nickname", kForm,
       "device_type=pc&user_nickname=n%20k", false},
      {"checkNickname null", [](ICloudClient* c) { c->checkNickname(nullptr); }, "POST", "/user/public/check_nickname",
       kForm, "device_type=pc", false},
      {"captcha odd type", [](ICloudClient* c) { c->getCAPTCHA("u", 1, "t", "r"); }, "POST",
       "/user/verification_code/newSend", kForm, "mobile_country_code=DE&type=1&username=u", false},
      {"captcha even type", [](ICloudClient* c) { c->getCAPTCHA("u", 2, "t", "r"); }, "POST",
       "/user/verification_code/newSend", kForm, "mobile_country_code=DE&randstr=r&ticket=t&type=2&username=u", false},
      {"captcha without ticket", [](ICloudClient* c) { c->getCAPTCHA("u", 2, nullptr, "r"); }, "POST",
       "/user/verification_code/newSend", kForm, "mobile_country_code=DE&randstr=r&type=2&username=u", false},
      {"captcha negative odd type", [](ICloudClient* c) { c->getCAPTCHA("u", -1, "t", "r"); }, "POST",
       "/user/verification_code/newSend", kForm, "mobile_country_code=DE&randstr=r&ticket=t&type=-1&username=u", false},
      {"resetPassword", [](ICloudClient* c) { c->resetPassword("u", "np", "123", 3); }, "POST",
       "/user/public/passwordReset", kForm,
       "mobile_country_code=DE&password=np&type=3&username=u&verification_code=123", false},
      {"registerUser", [](ICloudClient* c) { c->registerUser("u", "p", "nick", 2, "9"); }, "POST",
       "/user/public/register", kForm,
       "mobile_country_code=DE&password=p&type=2&user_nickname=nick&username=u&verification_code=9", false},
      {"updateUser", [](ICloudClient* c) { c->updateUser("sex=1&x=2 ignored", 9); }, "POST", "/user/profile/userInfo",
       kForm, "sex=1&x=2", true},
      {"updateUser empty", [](ICloudClient* c) { c->updateUser("", 0); }, "POST", "/user/profile/userInfo", kForm, "",
       true},
      {"spaceInfo", [](ICloudClient* c) { c->spaceInfo(); }, "POST", "/work/index/getUserStore", kForm, "", true},
      {"slicerConfigPreSign", [](ICloudClient* c) { c->slicerConfigPreSign(names, 2); }, "POST",
       "/v2/cloud_storage/getPreSignUrlArrWithName", kJson, R"({"names":["a.json","b \"q\" \\.json"]})", true},
      {"slicerConfigPreSign none", [](ICloudClient* c) { c->slicerConfigPreSign(nullptr, 0); }, "POST",
       "/v2/cloud_storage/getPreSignUrlArrWithName", kJson, R"({"names":[]})", true},
      {"getSlicerConfig", [](ICloudClient* c) { c->getSlicerConfig(); }, "POST", "/v3/user/getSlicerConfig", kJson, "",
       true},
      {"saveSlicerConfig", [](ICloudClient* c) { c->saveSlicerConfig("s3://b/\"x\"\\y"); }, "POST",
       "/v3/user/setSlicerConfig", kJson, R"({"url":"s3://b/\"x\"\\y"})", true},
  };
  checkWire(cases, "tok-1");
}

// An empty id differs from a null argument: the key stays, with nothing after the equals sign,
// where a null password or user would drop the pair.
TEST_F(AccountWire, EmptyPcIdStillSendsThePair) {
  client->config()->setPCID("");
  auto const r = sendOne([](ICloudClient* c) { c->login("u", "p", 0); });
  EXPECT_EQ(r.body, "mobile_country_code=DE&password=p&pc_id=&username=u");
}

// User input with quotes, backslashes and control characters stays one JSON object whose
// members read back unchanged, in the order device_type, access_token, pc_id.
TEST_F(AccountWire, AccessTokenLoginIsEscapedJson) {
  // The control-character token is built with its length, 6 bytes: three letters, \x01, a newline
  // and a tab. The last token has a two-byte UTF-8 letter, then a quote and JSON punctuation,
  // which would end the string and close the object early if the quote went out unescaped.
  std::string const tokens[] = {"plain", "q\"uote", "back\\slash", std::string("ctl\x01\n\t", 6), "ü\"}{,"};
  client->config()->setPCID("id\"1");
  for (auto const& token : tokens) {
    SCOPED_TRACE(token);
    auto const r = sendOne([&](ICloudClient* c) { c->login(token.c_str()); });
    EXPECT_EQ(r.target, "/v3/public/loginWithAccessToken");
    EXPECT_EQ(r.header("Content-Type").value_or(""), kJson);
    // No token or id here contains a space, so a space could only come from formatting, and a raw
    // newline only from a control character left unescaped.
    EXPECT_EQ(r.body.find_first_of(" \n"), std::string::npos) << r.body;
    // ordered_json keeps the members as they stood in the text. The plain json type sorts its keys
    // and would hide a changed order.
    auto const parsed = nlohmann::ordered_json::parse(r.body);
    // An assertion, because the iterator below steps through exactly three members and must not
    // run past the end.
    ASSERT_EQ(parsed.size(), 3u);
    auto it = parsed.begin();
    EXPECT_EQ(it.key(), "device_type");
    EXPECT_EQ(it.value(), "pcf");
    ++it;
    EXPECT_EQ(it.key(), "access_token");
    EXPECT_EQ(it.value(), token);
    ++it;
    EXPECT_EQ(it.key(), "pc_id");
    EXPECT_EQ(it.value(), "id\"1");
  }
}

TEST_F(AccountWire, RefusedInputSendsNothingAndAnswersWithTheCallsEvent) {
  // Every request would be answered with code 1, so a login that did go out would succeed and show
  // up in the state check at the end, besides being recorded by the cloud.
  cloud.route("*", "/*", json(R"({"code":1})"));
  // Storing the token directly does not log in, so the last two checks can expect LoggedOut and
  // "tok" side by side.
  client->config()->updateToken("tok", 0);
  char const* withNull[] = {"a", nullptr};
  struct Case {
    char const* name;
    std::function<void(ICloudClient*)> call;
    EventType type;
  };
  // INT32_MIN stands beside -1 because it has no positive counterpart in 32 bits, so negating it
  // would overflow. The null name comes second in its array, so looking at the first name alone
  // does not find it.
  Case const cases[] = {
      {"negative length", [](ICloudClient* c) { c->updateUser("abc", -1); }, EventType::UpdateUser},
      {"most negative length", [](ICloudClient* c) { c->updateUser("abc", INT32_MIN); }, EventType::UpdateUser},
      {"null profile", [](ICloudClient* c) { c->updateUser(nullptr, 4); }, EventType::UpdateUser},
      {"null name", [&](ICloudClient* c) { c->slicerConfigPreSign(withNull, 2); }, EventType::SlicerConfigPreSign},
      {"null url", [](ICloudClient* c) { c->saveSlicerConfig(nullptr); }, EventType::SaveSlicerConfig},
      {"null access token", [](ICloudClient* c) { c->login(static_cast<char const*>(nullptr)); }, EventType::Login},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    expectAnsweredInside(c.call, c.type, kRefused);
  }
  // There is nothing to wait for when no request is expected, so a request sent late from another
  // thread gets 100 ms to arrive before the cloud's list is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_STREQ(client->config()->getToken(), "tok");
}
