// The login state and the token after every kind of login, token and logout reply.
#include "service/cloud_fixture.h"

#include <string>

using servicetest::CloudTest;

namespace {
// A complete successful login: code 1, a token and a user with a nested record, so one reply
// serves to check the state, the stored token and what the host is given.
constexpr char kLoginOk[] = R"({"code":1,"msg":"ok","data":{"token":"tok-new","user":{"id":5,
    "user_nickname":"nick","task_count":3,"casdoor_user":{"email":"e@x"}}}})";
}

// Each test scripts the cloud's replies by route, makes a call and waits until the host has been
// called a given number of times, since replies arrive after the call has returned. Only then does
// it compare state, token and what the host received. The underscore keeps the fixture's name
// apart from the LoginState enum that its tests use.
class LoginState_ : public CloudTest {};

TEST_F(LoginState_, SuccessStoresTokenAndTheNextRequestCarriesIt) {
  cloud.route("POST", "/user/public/login", json(kLoginOk));
  cloud.route("POST", "/work/index/getUserStore", json(R"({"code":1,"data":{}})"));
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  client->login("u", "p", 0);
  // Read before the wait: the client notes the login event when the call is made, not when the
  // reply comes.
  EXPECT_EQ(client->event(), EventType::Login);
  waitCalls(1);
  EXPECT_EQ(client->loginState(), LoginState::LoggedIn);
  EXPECT_STREQ(client->config()->getToken(), "tok-new");
  ASSERT_EQ(host.logins.items.size(), 1u);
  auto const& user = host.logins.items[0];
  EXPECT_EQ(user.id, 5);
  EXPECT_STREQ(user.user_nickname, "nick");
  EXPECT_FLOAT_EQ(user.task_count, 3.0f);
  EXPECT_STREQ(user.casdoor_user.email, "e@x");
  // Success is told through the login record alone; events stay empty, so a host must not wait for
  // one.
  EXPECT_TRUE(host.events.empty());

  client->spaceInfo();
  waitCalls(2);
  auto const store = cloud.requestsTo("/work/index/getUserStore");
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store[0].header("XX-Token").value_or(""), "tok-new");
}

TEST_F(LoginState_, AccessTokenLoginWorksTheSame) {
  cloud.route("POST", "/v3/public/loginWithAccessToken", json(kLoginOk));
  client->login("at");
  waitCalls(1);
  EXPECT_EQ(client->loginState(), LoginState::LoggedIn);
  EXPECT_STREQ(client->config()->getToken(), "tok-new");
}

// The code alone decides: without any data the user still counts as logged in. The empty token
// reads back as null from the config, and the host still gets one record, with its id 0 and its
// login name null.
TEST_F(LoginState_, CodeOneWithoutDataLogsInWithAnEmptyToken) {
  cloud.route("POST", "/user/public/login", json(R"({"code":1,"msg":"ok"})"));
  client->login("u", "p", 0);
  waitCalls(1);
  EXPECT_EQ(client->loginState(), LoginState::LoggedIn);
  EXPECT_EQ(client->config()->getToken(), nullptr);
  ASSERT_EQ(host.logins.items.size(), 1u);
  EXPECT_EQ(host.logins.items[0].id, 0);
  EXPECT_EQ(host.logins.items[0].user_login, nullptr);
}

// Only the expired code ends the earlier session; the other failures leave both state and token as
// they were. The reply's number shows in the low digits of the event code: 5 as 0x08000005, HTTP
// 500 as 0x1F4 in 0x200001F4, and 10001 as 0x2711 in 0x20002711. HTTP 500 fails even though its
// body says code 1, and text that is not JSON has no number to add.
TEST_F(LoginState_, FailedLoginsAndTheExpiredCode) {
  struct Case {
    char const* name;
    standin::Reply reply;
    int code;
    LoginState state;
    char const* token;
  };
  Case const cases[] = {
      {"server code 5", json(R"({"code":5,"msg":"wrong"})"), 0x08000005, LoginState::LoggedIn, "old"},
      {"HTTP 500", json(R"({"code":1})", 500), 0x200001F4, LoginState::LoggedIn, "old"},
      {"not JSON", json("<html>"), 0x08000000, LoginState::LoggedIn, "old"},
      {"expired", json(R"({"code":10001,"msg":"expired"})"), 0x20002711, LoginState::LoggedOut, nullptr},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    // Logged in with the token "old" first.
    cloud.reset();
    // The route answers in order: the first login gets the token "old", the second gets the reply
    // of the case.
    cloud.route("POST", "/user/public/login",
                std::vector<standin::Reply>{json(R"({"code":1,"data":{"token":"old"}})"), c.reply});
    // The host keeps its count from case to case while the cloud is reset, so the waits are
    // relative to this number.
    std::size_t const before = host.calls();
    client->login("u", "p", 0);
    waitCalls(before + 1);
    // Without this the rows that expect LoggedIn would not show that a failed login keeps an
    // existing session.
    ASSERT_EQ(client->loginState(), LoginState::LoggedIn);
    client->login("u", "p", 0);
    waitCalls(before + 2);
    ASSERT_FALSE(host.events.empty());
    auto const& e = host.events.back();
    EXPECT_EQ(e.type, EventType::Login);
    EXPECT_EQ(e.isError, 1);
    EXPECT_EQ(e.code, c.code) << std::hex << e.code;
    EXPECT_EQ(client->loginState(), c.state);
    if (c.token) {
      EXPECT_STREQ(client->config()->getToken(), c.token);
    } else {
      EXPECT_EQ(client->config()->getToken(), nullptr);
    }
  }
}

// A token that cannot go into a header line fails the login: the user is not logged in, the
// token of the earlier login is gone, and the host hears one error event and no user record.
TEST_F(LoginState_, ATokenWithALineBreakFailsTheLogin) {
  // Raw strings keep the backslashes, so the reply is valid JSON and its parser makes the real
  // line breaks and the zero byte. Actual breaks in the text would make the JSON itself invalid
  // and test the wrong failure.
  for (char const* token : {R"(t\r\nX-Evil: 1)", R"(t\nx)", R"(t\r)", R"(t\u0000x)"}) {
    SCOPED_TRACE(token);
    cloud.reset();
    cloud.route("POST", "/user/public/login",
                std::vector<standin::Reply>{json(R"({"code":1,"data":{"token":"old"}})"),
                                            json(std::string(R"({"code":1,"data":{"token":")") + token + "\"}}")});
    cloud.route("*", "/portal/index/reason", json(R"({"code":1,"data":[]})"));
    std::size_t const start = host.calls();
    client->login("u", "p", 0);
    waitCalls(start + 1);
    ASSERT_EQ(client->loginState(), LoginState::LoggedIn);
    // Counted after the first login has succeeded, so the second one must add exactly one event
    // and no login record.
    std::size_t const logins = host.logins.items.size();
    std::size_t const events = host.events.size();
    std::size_t const before = host.calls();
    client->login("u", "p", 0);
    waitCalls(before + 1);
    // The wait ends as soon as the expected call is there. The pause gives an unwanted second call
    // time to appear before the count is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(host.calls(), before + 1);
    EXPECT_EQ(host.logins.items.size(), logins);
    ASSERT_EQ(host.events.size(), events + 1);
    auto const& e = host.events.back();
    EXPECT_EQ(e.type, EventType::Login);
    EXPECT_EQ(e.isError, 1);
    EXPECT_EQ(e.code, 0x0BFFFFFF) << std::hex << e.code;
    EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
    EXPECT_EQ(client->config()->getToken(), nullptr);
    // The next request goes out without the earlier user's token.
    client->reasons();
    // The count was taken before the refused login, so two more calls are that login's error and
    // the answer to this request.
    waitCalls(before + 2);
    auto const reasons = cloud.requestsTo("/portal/index/reason");
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_FALSE(reasons[0].header("XX-Token").has_value());
  }
}

// State and token are read inside the host's callback, because reading them after the wait would
// not show whether they were cleared before or after the host was told.
TEST_F(LoginState_, LogoutClearsTokenBeforeTheHostHearsOfIt) {
  cloud.route("POST", "/user/public/login", json(kLoginOk));
  cloud.route("POST", "/user/public/logout", json(R"({"code":1,"msg":"bye"})"));
  client->login("u", "p", 0);
  waitCalls(1);
  // Both start as the opposite of what is expected, so the test also fails if the callback does
  // not run.
  LoginState seenState = LoginState::LoggedIn;
  char const* seenToken = "unset";
  host.onEvent = [&](CloudEvent const&) {
    seenState = client->loginState();
    seenToken = client->config()->getToken();
  };
  client->logout();
  EXPECT_EQ(client->event(), EventType::Logout);
  waitCalls(2);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].type, EventType::Logout);
  EXPECT_EQ(host.events[0].isError, 0);
  EXPECT_EQ(host.events[0].code, 0x20000001);
  EXPECT_EQ(host.events[0].msg, "bye");
  EXPECT_EQ(seenState, LoginState::LoggedOut);
  EXPECT_EQ(seenToken, nullptr);
  auto const logout = cloud.requestsTo("/user/public/logout");
  ASSERT_EQ(logout.size(), 1u);
  // The logout request itself still needs the token, so the client may clear it only after the
  // request has been built.
  EXPECT_EQ(logout[0].header("XX-Token").value_or(""), "tok-new");
}

// A refused logout leaves the token in place, so the user can try again. The server's code 5 comes
// as 0x20000005 here, where a failed login gives 0x08000005.
TEST_F(LoginState_, FailedLogoutKeepsTheSession) {
  client->config()->updateToken("t", 0);
  cloud.route("POST", "/user/public/logout", json(R"({"code":5,"msg":"no"})"));
  client->logout();
  waitCalls(1);
  EXPECT_EQ(host.events[0].isError, 1);
  EXPECT_EQ(host.events[0].code, 0x20000005);
  EXPECT_STREQ(client->config()->getToken(), "t");
}

// There is no wait before the checks: the event must already be there when the call returns. It
// has the same code as an expired reply, 0x20002711, though no request was sent.
TEST_F(LoginState_, LogoutWithoutTokenIsAnsweredInsideTheCall) {
  client->logout();
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].type, EventType::Logout);
  EXPECT_EQ(host.events[0].isError, 1);
  EXPECT_EQ(host.events[0].code, 0x20002711);
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_TRUE(cloud.requests().empty());
}

// Exchanging a code only hands the tokens to the host. The client keeps its own token, does not
// log in and does not note an event, so a login has to follow as a separate call.
TEST_F(LoginState_, CodeExchangeChangesNothingButDeliversTheTokens) {
  client->config()->updateToken("keep", 0);
  cloud.route("GET", "/v3/public/getoauthToken",
              json(R"({"code":1,"data":{"access_token":"a","refresh_token":"r","expires":7200}})"));
  client->accessToken("c");
  waitCalls(1);
  ASSERT_EQ(host.tokens.items.size(), 1u);
  EXPECT_STREQ(host.tokens.items[0].access_token, "a");
  EXPECT_EQ(host.tokens.items[0].expires, 7200);
  EXPECT_STREQ(client->config()->getToken(), "keep");
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_EQ(client->event(), EventType::None);
}

// The nickname check is not a login call, yet code 10001 in its reply ends the session just the
// same: the state goes back to LoggedOut and the token reads null.
TEST_F(LoginState_, ExpiredCodeOnAnyAccountCallLogsOut) {
  cloud.route("POST", "/user/public/login", json(kLoginOk));
  cloud.route("*", "/user/public/check_nickname", json(R"({"code":10001,"msg":"expired"})"));
  client->login("u", "p", 0);
  waitCalls(1);
  client->checkNickname("n");
  waitCalls(2);
  EXPECT_EQ(host.events.back().code, 0x20002711);
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_EQ(client->config()->getToken(), nullptr);
  EXPECT_EQ(client->event(), EventType::Login);  // the account calls leave it alone
}
