// With every trace switched on, no credential that an account call (or a printer add or a
// control-token order) sends or receives shows up in a log record or in the transfer trace
// forwarded to the host.
#include "printers/printer_host.h"

#include <tracekit/capture.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The printer host also counts the add and control-token records it is handed.
using CloudTest = servicetest::CloudTestOf<printertest::PrinterHost>;

namespace {

std::mutex traceMutex;
std::vector<std::string> forwarded;

void keepTrace(int, char const* text) {
  std::lock_guard lock(traceMutex);
  forwarded.emplace_back(text ? text : "");
}

bool holds(std::vector<std::string> const& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(), [&](std::string const& l) { return l.find(part) != std::string::npos; });
}

char const* const kSecrets[] = {"PwSecret1", "TokSecret2", "CodeSecret3", "VcSecret4", "HashSecret5",
                                "AtSecret6", "RtSecret7", "CdSecret8", "PsSecret9", "IdSecret10",
                                "PkSecret11", "SidSecret12", "StSecret13", "SaltSecret14"};

}  // namespace

class SecretsInLogs : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    cloud_setupApi(&keepTrace, 1 | 2);
  }
  void TearDown() override {
    cloud_setupApi(nullptr, 0);
    CloudTest::TearDown();
  }
};

TEST_F(SecretsInLogs, NoCredentialIsLoggedOrTraced) {
  cloud.route("POST", "/user/public/login", json(R"({"code":1,"data":{"token":"TokSecret2",
      "user":{"user_pass":"HashSecret5","casdoor_user_token":"CdSecret8"}}})"));
  cloud.route("POST", "/v3/public/loginWithAccessToken", json(R"({"code":1,"data":{"token":"TokSecret2"}})"));
  cloud.route("GET", "/v3/public/getoauthToken", json(R"({"code":1,"data":{"access_token":"AtSecret6",
      "refresh_token":"RtSecret7","id_token":"IdSecret10"}})"));
  cloud.route("POST", "/user/profile/userInfo", json(R"({"code":1,"data":{"user":{"user_pass":"HashSecret5",
      "user_activation_key":"VcSecret4","message_key":"CdSecret8"}}})"));
  cloud.route("POST", "/v2/cloud_storage/getPreSignUrlArrWithName",
              json(R"({"code":1,"data":[{"url":"u","preSignUrl":"https://b/x?X-Signature=PsSecret9"}]})"));
  // A control-token reply, then one cut short in the middle of its credentials.
  cloud.route("POST", "/work/operation/sendOrder",
              {json(R"({"code":1,"data":{"token":{"tmpSecretId":"SidSecret12","sessionToken":"StSecret13"},
                  "shengwang":{"encryption_kdf_salt":"SaltSecret14"}}})"),
               json(R"({"code":1,"data":{"shengwang":{"encryption_kdf_salt":"SaltSecret14","rtc_token":"StSe)")});
  cloud.route("*", "/*", json(R"({"code":1,"msg":"ok"})"));

  velmorin::logger::testing::scoped_capture capture(velmorin::logger::trace);
  client->login("user", "PwSecret1", 0);
  waitCalls(1);
  client->login("AtSecret6");
  waitCalls(2);
  client->accessToken("CodeSecret3");
  waitCalls(3);
  // The captcha ticket and random string are not account credentials.
  client->getCAPTCHA("user", 2, "ticket-1", "rand-1");
  waitCalls(4);
  client->resetPassword("user", "PwSecret1", "VcSecret4", 1);
  waitCalls(5);
  client->registerUser("user", "PwSecret1", "nick", 1, "VcSecret4");
  waitCalls(6);
  client->updateUser("user_pass=PwSecret1&password=PwSecret1", 38);
  waitCalls(7);
  char const* names[] = {"a.json"};
  client->slicerConfigPreSign(names, 1);
  waitCalls(8);
  client->saveSlicerConfig("https://b/x?X-Signature=PsSecret9");
  waitCalls(9);
  client->addPrinter("PkSecret11");
  waitCalls(10);
  client->contrlPrinter(1, 2, 1001, "", 0, nullptr, 0, nullptr, 0, false);
  waitCalls(11);
  client->contrlPrinter(1, 2, 1001, "", 0, nullptr, 0, nullptr, 0, false);
  waitCalls(12);
  client->logout();
  waitCalls(13);

  auto const records = capture.records();
  std::vector<std::string> trace;
  {
    std::lock_guard lock(traceMutex);
    trace.swap(forwarded);
  }
  // The run must have left the lines where its credentials would show, masked: checks of a trace
  // or a log that never carried them would prove nothing.
  std::vector<std::string> logged;
  for (auto const& r : records) logged.push_back(r.text);
  for (char const* line : {"POST /user/public/login HTTP/1.1", "&password=***&", R"("token":"***")",
                           R"("access_token":"***")", "getoauthToken?code=*** ", R"("refresh_token":"***")",
                           "&verification_code=***", "user_pass=***&password=***", R"("user_pass":"***")",
                           R"("preSignUrl":"***")", "X-Signature=***", "XX-Token:***", "XX-Signature:***"})
    EXPECT_TRUE(holds(trace, line)) << "the trace lacks " << line;
  for (char const* line : {"LoginDataImpl", "field=token", "field=user_pass", "field=casdoor_user_token",
                           "field=access_token", "field=refresh_token", "field=user_activation_key"})
    EXPECT_TRUE(holds(logged, line)) << "the log lacks " << line;
  for (char const* secret : kSecrets) {
    for (auto const& r : records) EXPECT_EQ(r.text.find(secret), std::string::npos) << r.text;
    for (auto const& line : trace) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}
