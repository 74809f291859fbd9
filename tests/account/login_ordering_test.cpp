// A host thread that sees the logged-in state and sends at once must carry the new token.
#include "service/cloud_fixture.h"

#include <atomic>
#include <string>
#include <thread>

using servicetest::CloudTest;

// Both tests race a second thread against a login. The thread spins until the state reads LoggedIn
// and at once uses the token, which holds up only if the client stores the token before it changes
// the state.
class LoginOrdering : public CloudTest {};

TEST_F(LoginOrdering, StateOneImpliesTheTokenIsThere) {
  cloud.route("POST", "/user/public/login", json(R"({"code":1,"data":{"token":"fresh"}})"));
  cloud.route("POST", "/work/index/getUserStore", json(R"({"code":1,"data":{}})"));
  // The gap between the two writes would be short, so one round could miss a wrong order; a
  // hundred make it likelier to show.
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    std::atomic<bool> sawToken{false};
    std::size_t const before = host.calls();
    std::thread watcher([&] {
      while (client->loginState() != LoginState::LoggedIn) std::this_thread::yield();
      char const* token = client->config()->getToken();
      sawToken = token && std::string(token) == "fresh";
    });
    client->login("u", "p", 0);
    watcher.join();
    EXPECT_TRUE(sawToken);
    ASSERT_TRUE(host.waitCalls(before + 1));
    // Back to logged out through an expired reply, so the next round watches 2 become 1.
    cloud.route("POST", "/v3/user/getSlicerConfig", json(R"({"code":10001})"));
    // The expired reply also clears the token. Otherwise a later round would find "fresh" left
    // from the one before and pass without proving anything.
    client->getSlicerConfig();
    ASSERT_TRUE(host.waitCalls(before + 2));
    ASSERT_EQ(client->loginState(), LoginState::LoggedOut);
  }
}

TEST_F(LoginOrdering, ARequestSentOnSeeingStateOneCarriesTheToken) {
  cloud.route("POST", "/user/public/login", json(R"({"code":1,"data":{"token":"fresh"}})"));
  cloud.route("POST", "/work/index/getUserStore", json(R"({"code":1,"data":{}})"));
  std::thread watcher([&] {
    while (client->loginState() != LoginState::LoggedIn) std::this_thread::yield();
    client->spaceInfo();
  });
  client->login("u", "p", 0);
  watcher.join();
  // One host call is for the login and one for the space info, in whichever order they come.
  waitCalls(2);
  auto const store = cloud.requestsTo("/work/index/getUserStore");
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store[0].header("XX-Token").value_or(""), "fresh");
  // A successful login reaches the host as a login record, not as an event, so the space info
  // answer is the only event.
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].type, EventType::SpaceInfo);
  EXPECT_EQ(host.events[0].isError, 0);
}
