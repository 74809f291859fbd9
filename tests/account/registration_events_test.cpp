// The calls of a user who is not logged in (nickname check, verification code, password reset,
// registration) answer with exactly one event of their own type, whatever the reply: the server's
// code in the high category for a 200 reply, the status otherwise, and no values.
#include "service/cloud_fixture.h"

#include <functional>
#include <string>
#include <thread>


namespace {

// One row per client call: the path to route, the type its event must carry, and a wrapper that
// hides the differing arguments.
struct Call {
  char const* name;
  char const* path;
  EventType type;
  std::function<void(ICloudClient*)> call;
};

// What the server sends and what the event must then hold; each outcome is run against each call.
struct Outcome {
  char const* name;
  standin::Reply reply;
  int isError;
  int code;
  char const* msg;
};

}  // namespace

class RegistrationEvents : public servicetest::CloudTest {};

TEST_F(RegistrationEvents, EachCallAnswersWithOneEventOfItsOwnType) {
  Call const calls[] = {
      {"checkNickname", "/user/public/check_nickname", EventType::CheckNickname,
       [](ICloudClient* c) { c->checkNickname("nick"); }},
      {"getCAPTCHA", "/user/verification_code/newSend", EventType::GetCaptcha,
       [](ICloudClient* c) { c->getCAPTCHA("u", 2, "t", "r"); }},
      {"resetPassword", "/user/public/passwordReset", EventType::ResetPassword,
       [](ICloudClient* c) { c->resetPassword("u", "p", "123", 1); }},
      {"registerUser", "/user/public/register", EventType::RegisterUser,
       [](ICloudClient* c) { c->registerUser("u", "p", "nick", 1, "123"); }},
  };
  // The server's code is added to 0x20000000, so 1002 (0x3EA) gives 0x200003EA. In the last row
  // the status wins over the body: its code 1 is ignored, 500 (0x1F4) gives 0x200001F4, and the
  // message is the status text.
  Outcome const outcomes[] = {
      {"success", json(R"({"code":1,"msg":"sent"})"), 0, 0x20000001, "sent"},
      {"server code 1002", json(R"({"code":1002,"msg":"taken"})"), 1, 0x200003EA, "taken"},
      {"server code 5", json(R"({"code":5,"msg":"wait"})"), 1, 0x20000005, "wait"},
      {"HTTP 500", json(R"({"code":1})", 500), 1, 0x200001F4, "Internal Server Error"},
  };
  for (auto const& call : calls) {
    for (auto const& outcome : outcomes) {
      SCOPED_TRACE(std::string(call.name) + ", " + outcome.name);
      // Drops the routes and requests of the previous round; otherwise the request count at the
      // end would add up over the outcomes of one path.
      cloud.reset();
      cloud.route("POST", call.path, outcome.reply);
      // The host is not reset between rounds, so counts are compared with this starting value.
      std::size_t const before = host.calls();
      call.call(client);
      waitCalls(before + 1);
      // Leaves time for a second answer, which waitCalls alone would miss.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ASSERT_EQ(host.calls(), before + 1) << "one answer, and an event";
      ASSERT_EQ(host.events.size(), before + 1);
      auto const& e = host.events.back();
      EXPECT_EQ(e.type, call.type);
      EXPECT_EQ(e.isError, outcome.isError);
      EXPECT_EQ(e.code, outcome.code) << std::hex << e.code;
      EXPECT_EQ(e.msg, outcome.msg);
      EXPECT_TRUE(e.values.empty());
      // The event must come from another thread, not from inside the call.
      EXPECT_NE(e.thread, std::this_thread::get_id());
      // One request for each outcome means that a 500 reply is not retried.
      EXPECT_EQ(cloud.requestsTo(call.path).size(), 1u);
    }
  }
}
