// The printers' key and nonce and the control-token credentials never reach a log record or
// the transfer trace, in requests or in replies, whole or malformed.
#include "printer_host.h"

#include <skyrest/detail/impl/masking.h>
#include <tracekit/capture.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using printertest::PrinterCloudTest;

namespace {

// Checks the masking helpers directly, without a client: first which names count as secret, then
// that only the values of those names are replaced.
TEST(PrinterMasking, CredentialNamesOfThePrinterRecords) {
  for (char const* name : {"key", "nonce", "Nonce", "tmpSecretId", "tmpSecretKey", "sessionToken", "rtc_token",
                           "encryption_key", "encryption_kdf_salt"})
    EXPECT_TRUE(skyrest::isSecretName(name)) << name;
  // A request's nonce header is no credential; neither are the channel's other members.
  for (char const* name : {"XX-Nonce", "nonce_id", "region", "appid", "channel", "encryption_mode", "event_id"})
    EXPECT_FALSE(skyrest::isSecretName(name)) << name;
  // The member names, their order and the harmless name value must survive, so a masked body can
  // still be read in a log.
  EXPECT_EQ(skyrest::maskCredentials(R"({"name":"P","nonce":"n1","key":"k1","encryption_kdf_salt":"s1"})"),
            R"({"name":"P","nonce":"***","key":"***","encryption_kdf_salt":"***"})");
  // The form variant masks the whole escaped value up to the ampersand: k%20one becomes *** and
  // support_fdm=1 stays.
  EXPECT_EQ(skyrest::maskCredentials("key=k%20one&support_fdm=1"), "key=***&support_fdm=1");
}

// Guards forwarded, which the trace callback appends to and the test later empties.
std::mutex traceMutex;
std::vector<std::string> forwarded;

// Building a std::string from a null pointer is undefined, so a null text is kept as an empty
// line.
void keepTrace(int, char const* text) {
  std::lock_guard lock(traceMutex);
  forwarded.emplace_back(text ? text : "");
}

// Each value is unique and none is part of another, so a failed search names the one credential
// that got out. The replies below use these same strings; a value changed in only one place would
// make its search pass without testing anything.
char const* const kSecrets[] = {"KeySecret1", "NonceSecret2", "SidSecret3",  "SkeySecret4",
                                "StokSecret5", "RtcSecret6",  "EkeySecret7", "SaltSecret8"};

}  // namespace

// Routes the transfer trace into forwarded for the length of one test. The callback is set after
// the base fixture is up and replaced by null before it goes down.
class PrinterSecrets : public PrinterCloudTest {
 protected:
  void SetUp() override {
    PrinterCloudTest::SetUp();
    cloud_setupApi(&keepTrace, 1 | 2);
    client->config()->updateToken("tok", 0);
  }
  void TearDown() override {
    cloud_setupApi(nullptr, 0);
    PrinterCloudTest::TearDown();
  }
};

// Sends each credential through a request or a reply, then searches both the captured log records
// and the forwarded trace for all of them.
TEST_F(PrinterSecrets, NoCredentialIsLoggedOrTraced) {
  cloud.route("POST", "/work/printer/getPrinters",
              json(R"({"code":1,"data":[{"name":"Printer Visible","key":"KeySecret1","nonce":"NonceSecret2"}]})"));
  cloud.route("GET", "/v2/printer/printersStatus", json(R"({"code":1,"data":[{"key":"KeySecret1"}]})"));
  cloud.route("GET", "/v2/printer/info", json(R"({"code":1,"data":{"key":"KeySecret1"}})"));
  cloud.route("POST", "/work/work/addprinter", json(R"({"code":1,"data":{"key":"KeySecret1"}})"));
  // Two replies for one route: the first order gets the complete token, the second gets the cut
  // one. In the cut text SaltSecret8 still stands whole, so it is the value by which a leak from a
  // malformed body would be found.
  cloud.route("POST", "/work/operation/sendOrder",
              {json(R"({"code":1,"data":{"token":{"tmpSecretId":"SidSecret3","tmpSecretKey":"SkeySecret4",
                  "sessionToken":"StokSecret5"},"shengwang":{"rtc_token":"RtcSecret6",
                  "encryption_key":"EkeySecret7","encryption_kdf_salt":"SaltSecret8"}}})"),
               // cut short: the reader refuses it, the trace still carries it
               json(R"({"code":1,"data":{"shengwang":{"encryption_kdf_salt":"SaltSecret8","rtc_token":"RtcSec)")});

  // The capture has to exist before the first call, and at trace level, so that the most detailed
  // records are searched too.
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::trace);
  PrinterFilter const filter{};
  client->printerList(&filter);
  waitCalls(1);
  client->printerStatus(0, nullptr);
  waitCalls(2);
  client->printerDetail(1);
  waitCalls(3);
  // Here the key travels in the request as well as in the reply, which covers the sending side.
  client->addPrinter("KeySecret1");
  waitCalls(4);
  client->contrlPrinter(1, 2, 1001, "", 0, nullptr, 0, nullptr, 0, false);
  waitCalls(5);
  client->contrlPrinter(1, 2, 1001, "", 0, nullptr, 0, nullptr, 0, false);
  waitCalls(6);

  auto const records = capture.records();
  // Swapping under the lock takes the lines out in one step, so the searches below run without
  // holding the mutex.
  std::vector<std::string> trace;
  {
    std::lock_guard lock(traceMutex);
    trace.swap(forwarded);
  }
  // With an empty trace every search below would pass. Finding the harmless printer name proves
  // that bodies did arrive there.
  bool bodiesTraced = false;
  for (auto const& line : trace) bodiesTraced = bodiesTraced || line.find("Printer Visible") != std::string::npos;
  EXPECT_TRUE(bodiesTraced);  // the reply bodies went through the trace
  for (char const* secret : kSecrets) {
    for (auto const& r : records) EXPECT_EQ(r.text.find(secret), std::string::npos) << r.text;
    for (auto const& line : trace) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  // Two orders were sent but one token record is expected, because the cut reply yields none.
  ASSERT_EQ(host.tokens.items.size(), 1u);  // the host still gets the credentials themselves
  EXPECT_STREQ(host.tokens.items[0].shengwang.encryption_kdf_salt, "SaltSecret8");
}
