// The receive path of a printer message: parsing, envelope, route lookup and dispatch.
#include "recording_handler.h"

#include <devlink/devlink.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using devlink::testing::RouterFixture;
using namespace devlink::FDM::Report;

// Builds a valid print message and puts extra just before the closing brace, so extra must be
// empty or start with a comma. With ,"code":200 the text ends in "msg":"ok","code":200}.
std::string printing(std::string const& extra) {
  return R"({"type":"print","action":"start","state":"printing","msgid":"m-1","msg":"ok")" + extra + "}";
}

// ---- payloads that never reach a route ----

struct Refused {
  // Becomes the test's name suffix, so it has to be unique and made of letters, digits and
  // underscores.
  char const* name;
  std::string payload;
};
// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the
// struct's raw bytes.
void PrintTo(Refused const& c, std::ostream* os) { *os << c.name; }

class RefusedMessage : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedMessage, IsFalseWithoutHandlerCall) {
  RouterFixture f;
  EXPECT_FALSE(f.push(GetParam().payload));
  EXPECT_TRUE(f.handler.deliveries.empty());
}

// The payloads stop at different stages: some are not one JSON value, some have an envelope field
// of the wrong kind, some name no known type, action or state. The taskid of 7 gets as far as a
// real route, yet its report cannot be read, so nothing is delivered. In the last row root and
// data plus 65 arrays make 67 levels, above the limit of 64.
INSTANTIATE_TEST_SUITE_P(
    Envelope, RefusedMessage,
    ::testing::Values(
        Refused{"empty", ""}, Refused{"truncated", R"({"type":"print","action":"st)"},
        Refused{"trailing_text", printing(R"(,"code":200)") + " x"},
        Refused{"two_values", printing(R"(,"code":200)") + "{}"},
        Refused{"comment", printing(R"(,"code":200 /* c */)")},
        Refused{"array_root", R"([{"type":"print","action":"start","state":"printing"}])"},
        Refused{"number_root", "200"},
        Refused{"code_as_text", printing(R"(,"code":"200")")},
        Refused{"timestamp_boolean", printing(R"(,"timestamp":true)")},
        Refused{"type_not_text", R"({"type":2,"action":"start","state":"printing"})"},
        Refused{"msg_not_text", R"({"type":"print","action":"start","state":"printing","msg":{}})"},
        Refused{"zoff_has_no_actions", R"({"type":"zoff","action":"move","state":"done"})"},
        Refused{"light_query_unknown_here", R"({"type":"light","action":"query","state":"done"})"},
        Refused{"unknown_type", R"({"type":"Print","action":"start","state":"printing"})"},
        Refused{"state_without_route", R"({"type":"print","action":"start","state":"paused"})"},
        Refused{"no_envelope", R"({"data":{"taskid":"T1"}})"},
        Refused{"report_of_wrong_kind", printing(R"(,"data":{"taskid":7})")},
        Refused{"nesting_beyond_limit", printing(R"(,"data":{"taskid":"T1","deep":)" + std::string(65, '[') +
                                                 std::string(65, ']') + "}")}),
    [](auto const& info) { return std::string(info.param.name); });

// The first payload is balanced, so depth is what rules it out; the second never closes its
// objects. What counts is that push returns at all: a parser that recursed for each of the 200000
// brackets could run out of stack before it noticed the error.
TEST(Envelope, AThousandfoldNestedPayloadIsRefusedWithoutExhaustingTheStack) {
  RouterFixture f;
  std::string deep = printing(R"(,"data":)" + std::string(200000, '[') + std::string(200000, ']'));
  EXPECT_FALSE(f.push(deep));
  deep = std::string(200000, '{') ;
  EXPECT_FALSE(f.push(deep));
}

TEST(Envelope, NestingWithinTheLimitIsRead) {
  RouterFixture f;
  // root and data make two levels; 60 more stay inside the limit of 64
  EXPECT_TRUE(f.push(printing(R"(,"data":{"taskid":"T1","deep":)" + std::string(60, '[') + std::string(60, ']') + "}")));
  // The unknown member "deep" is skipped without spoiling the report beside it.
  EXPECT_STREQ(f.handler.only().report<PrintCommonResponse>().taskid, "T1");
}

// ---- what reaches the handler ----

TEST(Envelope, FillsTheEventAndTheReport) {
  RouterFixture f;
  // The timestamp does not fit 32 bits, so the envelope has to read it as a wider number.
  ASSERT_TRUE(f.push(printing(R"(,"code":200,"timestamp":1700000000123,"data":{"taskid":"T1"})"), "topic/A/B"));
  auto const& d = f.handler.only();
  EXPECT_EQ(d.method, "onReportPrintCommon");
  // The numbers that "print" and "start" resolve to; the action is looked up within its event.
  EXPECT_EQ(d.ev().event, 2);
  EXPECT_EQ(d.ev().action, 103);
  EXPECT_EQ(d.ev().isError, 0);
  EXPECT_EQ(d.ev().code, 200);
  EXPECT_STREQ(d.ev().msg, "ok");
  EXPECT_STREQ(d.ev().msgid, "m-1");
  EXPECT_STREQ(d.ev().state, "printing");
  EXPECT_STREQ(d.ev().topic, "topic/A/B");
  EXPECT_STREQ(d.report<PrintCommonResponse>().taskid, "T1");
}

TEST(Envelope, AbsentTextsArriveEmptyNotNull) {
  RouterFixture f;
  // Covers both ways a text can be missing: msg is left out and msgid is null. Handlers can use
  // these event texts without a null check, unlike a report's taskid, which stays null when
  // absent.
  ASSERT_TRUE(f.push(R"({"type":"print","action":"start","state":"printing","msgid":null})"));
  auto const& e = f.handler.only().ev();
  EXPECT_STREQ(e.msg, "");
  EXPECT_STREQ(e.msgid, "");
}

struct CodeCase {
  char const* name;
  // Pasted into the message unquoted, so it can be a number, a boolean or null.
  char const* code;  // JSON text of "code", or null for none
  int expected;
};
void PrintTo(CodeCase const& c, std::ostream* os) { *os << c.name; }

class EnvelopeCode : public ::testing::TestWithParam<CodeCase> {};

// A message is delivered whatever its code converts to, and the flag is clear just for 200. One
// without a code therefore arrives with code 0 and isError 1.
TEST_P(EnvelopeCode, IsConvertedAndSetsTheErrorFlag) {
  RouterFixture f;
  std::string extra = R"(,"data":{"taskid":"T1"})";
  if (GetParam().code) extra += std::string(R"(,"code":)") + GetParam().code;
  ASSERT_TRUE(f.push(printing(extra)));
  auto const& e = f.handler.only().ev();
  EXPECT_EQ(e.code, GetParam().expected);
  EXPECT_EQ(e.isError, GetParam().expected == 200 ? 0 : 1);
}

// Fractions are cut toward zero, so 200.9 gives 200 and -200.9 gives -200. Whole numbers keep
// their low 32 bits: 4294967496 is 2^32 + 200 and gives 200, the lowest 64-bit value has 32 zero
// bits there and gives 0, and the largest unsigned one has 32 set bits and gives -1. A number such
// as 1e30, outside 64 bits, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Envelope, EnvelopeCode,
    ::testing::Values(CodeCase{"absent", nullptr, 0}, CodeCase{"null", "null", 0}, CodeCase{"ok", "200", 200},
                      CodeCase{"boolean", "true", 1}, CodeCase{"fraction", "200.9", 200},
                      CodeCase{"negative_fraction", "-200.9", -200}, CodeCase{"low_32_bits", "4294967496", 200},
                      CodeCase{"beyond_64_bits", "1e30", 0}, CodeCase{"lowest_64_bit", "-9223372036854775808", 0},
                      CodeCase{"largest_unsigned_64_bit", "18446744073709551615", -1}),
    [](auto const& info) { return std::string(info.param.name); });

// The value needs to be a number and no more: negative, fractional and beyond the signed 64-bit
// range all pass, while the boolean among the refused messages does not.
TEST(Envelope, TimestampOfAnyNumberKindIsAccepted) {
  for (char const* timestamp : {"-1", "1.5", "18446744073709551615", "1e300"}) {
    RouterFixture f;
    EXPECT_TRUE(f.push(printing(std::string(R"(,"timestamp":)") + timestamp))) << timestamp;
  }
}

TEST(Envelope, WithoutDataTheWholeMessageIsTheReport) {
  RouterFixture f;
  ASSERT_TRUE(f.push(printing("")));
  // The root is read as the report and holds no taskid, so the field keeps its null default. The
  // second fixture puts one at the top level to show that the root really is read.
  EXPECT_EQ(f.handler.only().report<PrintCommonResponse>().taskid, nullptr);

  RouterFixture g;
  ASSERT_TRUE(g.push(printing(R"(,"taskid":"top")")));
  EXPECT_STREQ(g.handler.only().report<PrintCommonResponse>().taskid, "top");
}

// A "data" member that is present, even as null, rules out the fallback to the root. The top-level
// taskid is there to expose such a fallback: it would turn up as "top" where null is expected.
TEST(Envelope, DataThatIsNoObjectDeliversDefaults) {
  for (char const* data : {"null", "[1,2]", "\"T1\"", "5"}) {
    RouterFixture f;
    ASSERT_TRUE(f.push(printing(std::string(R"(,"taskid":"top","data":)") + data))) << data;
    EXPECT_EQ(f.handler.only().report<PrintCommonResponse>().taskid, nullptr) << data;
  }
}

// A taskid of 7 makes a route with a report fail, but this route builds no report, so the kind of
// "data" makes no difference.
TEST(Envelope, EventOnlyRouteIgnoresTheBody) {
  for (char const* data : {R"({"taskid":7})", "[1]", "\"x\"", "null"}) {
    RouterFixture f;
    ASSERT_TRUE(f.push(std::string(R"({"type":"status","action":"workReport","state":"busy","data":)") + data + "}"));
    EXPECT_EQ(f.handler.only().method, "onEvent");
    EXPECT_EQ(f.handler.only().ev().event, 11);
    EXPECT_EQ(f.handler.only().ev().action, 202);
  }
}

TEST(Envelope, InfoReportResolvesThroughThePrinterOnlyAction) {
  RouterFixture f;
  ASSERT_TRUE(f.push(R"({"type":"info","action":"report","state":"done","code":200,"data":{"model":"K1"}})"));
  EXPECT_EQ(f.handler.only().method, "onReportInfo");
  EXPECT_EQ(f.handler.only().ev().event, 14);
  EXPECT_EQ(f.handler.only().ev().action, 2400);
  EXPECT_STREQ(f.handler.only().report<InfoResponse>().model, "K1");
}

TEST(Envelope, PayloadNeedNotBeTerminated) {
  RouterFixture f;
  std::string const message = printing(R"(,"data":{"taskid":"T1"})");
  std::vector<char> bytes(message.begin(), message.end());
  bytes.push_back('x');  // beyond length: must not be read
  // The length passed stops before the x. Reading one byte more would turn it into trailing text,
  // which makes a push false.
  EXPECT_TRUE(PushMessage(f.router, "t", bytes.data(), static_cast<std::uint32_t>(message.size())));
}

// The exception must not cross PushMessage into the host. One push takes a route with a report and
// the other an event-only route, and the second also shows that the router still works after a
// throw. Both deliveries count because the handler records before it throws.
TEST(Envelope, AThrowingHandlerMakesThePushFalse) {
  RouterFixture f;
  f.handler.on_call = [] { throw std::runtime_error("host failure"); };
  EXPECT_FALSE(f.push(printing(R"(,"data":{"taskid":"T1"})")));
  EXPECT_FALSE(f.push(R"({"type":"status","action":"workReport","state":"busy"})"));
  EXPECT_EQ(f.handler.deliveries.size(), 2u);  // the sanitizers check that nothing leaked
}

// ---- the route table ----

struct RouteCase {
  char const* type;
  char const* action;
  char const* state;
  char const* method;  // null: the type or action has no number, so the route never fires
};
void PrintTo(RouteCase const& c, std::ostream* os) { *os << c.type << '/' << c.action << '/' << c.state; }

// The texts are matched exactly as they stand here, spelling and case included, so altering one
// names a different route. A row's position is part of its test name, so inserting a row renames
// the tests after it.
RouteCase const kRoutes[] = {
    {"axis", "query", "done", "onReportAxisMove"},
    {"ota", "reportVersion", "report-success", "onReportOTAVersion"},
    {"video", "startCapture", "initSuccess", "onReportPrintCommon"},
    {"video", "startCapture", "pushStarted", "onReportPrintCommon"},
    {"video", "startCapture", "initFailed", "onReportPrintCommon"},
    {"video", "startCapture", "pushFailed", "onReportPrintCommon"},
    {"video", "startCapture", "pushStopped", "onReportPrintCommon"},
    {"video", "stopCapture", "pushStopped", "onReportPrintCommon"},
    {"axis", "turnOff", "done", "onReportPrintCommon"},
    {"fan", "setSpeed", "done", nullptr},
    {"ota", "cancel", "canceled", nullptr},
    {"ota", "update", "updateSuccessProcessed", "onReportPrintCommon"},
    {"ota", "update", "updateFailedProcessed", "onReportPrintCommon"},
    {"ota", "update", "start", "onReportPrintCommon"},
    {"ota", "update", "update-success", "onReportPrintCommon"},
    {"ota", "update", "uupdate-failed", "onReportPrintCommon"},
    {"ota", "update", "download-failed", "onReportPrintCommon"},
    {"status", "workReport", "busy", "onEvent"},
    {"status", "workReport", "free", "onReportPrintCommon"},
    {"lastWill", "onlineReport", "offline", "onReportPrintCommon"},
    {"axis", "move", "done", "onReportPrintCommon"},
    {"axis", "move", "failed", "onReportPrintCommon"},
    {"tempature", "set", "done", nullptr},
    {"multiColorBox", "feedFilament", "failed", "onReportPrintCommon"},
    {"print", "start", "auto_leveling", "onReportPrintCommon"},
    {"print", "start", "vibrating", "onReportPrintCommon"},
    {"print", "start", "flow_calibrating", "onReportPrintCommon"},
    {"print", "start", "printing", "onReportPrintCommon"},
    {"print", "start", "downloading", "onReportPrintCommon"},
    {"print", "start", "checking", "onReportPrintCommon"},
    {"ota", "update", "downloading", "onReportPrintDownloading"},
    {"print", "start", "preheating", "onReportPrintDownloading"},
    {"ota", "update", "updating", "onReportOTAUpgrade"},
    {"preheating", "set", "done", nullptr},
    {"tempature", "auto", "done", "onReportTempature"},
    {"tempature", "query", "done", nullptr},
    {"airpurifier", "resetFilterElement", "success", nullptr},
    {"filament", "replace", "update", "onReportFilamentType"},
    {"multiColorBox", "getInfo", "success", "onReportMultiBoxInfo"},
    {"multiColorBox", "setDry", "success", "onReportMultiBoxInfo"},
    {"multiColorBox", "autoUpdateDryStatus", "success", "onReportMultiBoxInfo"},
    {"multiColorBox", "feedFilament", "done", "onReportMultiBoxInfo"},
    {"multiColorBox", "finishFeedFilament", "done", "onReportMultiBoxInfo"},
    {"multiColorBox", "setAutoFeed", "done", "onReportMultiBoxInfo"},
    {"multiColorBox", "refresh", "success", "onReportMultiBoxInfo"},
    {"multiColorBox", "setInfo", "success", "onReportMultiBoxInfo"},
    {"multiColorBox", "setInfo", "failed", "onReportMultiBoxInfo"},
    {"multiColorBox", "autoUpdateInfo", "done", "onReportMultiBoxInfo"},
    {"light", "control", "done", "onReportLight"},
    {"peripherie", "query", "done", "onReportPeripherie"},
    {"extfilbox", "reportInfo", "success", "onReportExtFilBox"},
    {"info", "report", "done", "onReportInfo"},
    {"print", "start", "stoped", "onReportPrintPrinting"},
};
// Stops the build when a row is added or lost without the count being changed on purpose.
static_assert(std::size(kRoutes) == 53);

class Route : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Route, DeliversToItsMethod) {
  auto const& route = GetParam();
  RouterFixture f;
  // One body serves the whole table: a report picks out the fields it knows and ignores the rest,
  // so taskid, x, camera and brightness can travel together.
  std::string const message = std::string(R"({"type":")") + route.type + R"(","action":")" + route.action +
                              R"(","state":")" + route.state +
                              R"(","code":200,"msgid":"r1","data":{"taskid":"T9","x":1.5,"camera":4,"brightness":80}})";
  bool const delivered = f.push(message);
  // Without a number for the type or action the lookup fails, so the row behaves like an unknown
  // message although its state is listed.
  if (!route.method) {
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(f.handler.deliveries.empty());
    return;
  }
  ASSERT_TRUE(delivered);
  auto const& d = f.handler.only();
  EXPECT_EQ(d.method, route.method);
  // The expected numbers come from the library's own lookups, so this shows that dispatch agrees
  // with them. The literal values are pinned in the Envelope tests, such as 2 and 103 for print
  // and start.
  EXPECT_EQ(d.ev().event, MachEventToEnum(route.type));
  EXPECT_EQ(d.ev().action, MachActionToEnum(d.ev().event, route.action));
  EXPECT_STREQ(d.ev().state, route.state);
  EXPECT_STREQ(d.ev().msgid, "r1");
  // The record type has to be chosen by method name because report() casts unchecked. Methods
  // without a line below, such as onReportOTAVersion, are checked by name and event alone.
  std::string const method = d.method;
  if (method == "onReportPrintCommon") EXPECT_STREQ(d.report<PrintCommonResponse>().taskid, "T9");
  if (method == "onReportPrintDownloading") EXPECT_STREQ(d.report<PrintDownloadingResponse>().taskid, "T9");
  if (method == "onReportPrintPrinting") EXPECT_STREQ(d.report<PrintPrintingResponse>().taskid, "T9");
  if (method == "onReportMultiBoxInfo") EXPECT_STREQ(d.report<MultiBoxInfoResponse>().taskid, "T9");
  if (method == "onReportAxisMove") EXPECT_FLOAT_EQ(d.report<AxisMoveResponse>().x, 1.5f);
  if (method == "onReportLight") EXPECT_EQ(d.report<LightResponse>().brightness, 80);
  if (method == "onReportPeripherie") EXPECT_EQ(d.report<PeripherieReponse>().camera, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, Route, ::testing::ValuesIn(kRoutes), [](auto const& info) {
  // The index keeps names unique, and GoogleTest takes just letters, digits and underscores, so
  // the rest is replaced: the second row becomes 2_ota_reportVersion_report_success.
  std::string name = std::to_string(info.index + 1) + "_" + info.param.type + "_" + info.param.action + "_" +
                     info.param.state;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// ---- several host threads ----

class CountingHandler : public devlink::DevLinkHandler {
 public:
  // Atomic because the pushing threads run the handler at the same time; RecordingHandler's plain
  // vector would be a data race here.
  std::atomic<int> calls{0};
  void onReportPrintCommon(DevLinkEvent const&, PrintCommonResponse const* r) override {
    // Counting just the records with the right text also catches a report mixed up between
    // threads, not merely a lost call.
    if (r->taskid && std::strcmp(r->taskid, "T1") == 0) ++calls;
  }
};

TEST(Concurrency, ThreadsPushOnOneRouterAtOnce) {
  CountingHandler handler;
  MachineMqttProtocol* router = CreateMachineInstance(1, &handler);
  ASSERT_NE(router, nullptr);
  std::string const message = printing(R"(,"code":200,"data":{"taskid":"T1"})");
  constexpr int kThreads = 4;
  constexpr int kPushes = 200;
  std::vector<std::thread> threads;
  // The lambdas capture router, message and handler's owner by reference, so the joins below must
  // come before any of these goes away.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kPushes; ++i)
        PushMessage(router, "t", message.data(), static_cast<std::uint32_t>(message.size()));
    });
  for (auto& thread : threads) thread.join();
  // Comes after the joins, since a push still running would use a destroyed router.
  DestroyMachineInstance(router);
  // The pushes' results are not looked at; a failed one shows as a total below 4 * 200 = 800.
  EXPECT_EQ(handler.calls.load(), kThreads * kPushes);
}

}  // namespace
