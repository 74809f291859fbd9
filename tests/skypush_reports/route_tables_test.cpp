// The route tables against lists written out by hand from the printers' documented messages:
// every key exactly as the firmware spells it, and the host method each one reaches.

#include <skypush/protocol/routes/register_routes.h>
#include <skypush/skypush_constant.h>
#include <skypush/skypush_handler.h>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Velmorin::SkyPush;

// Records the name of every method called.
class CallRecorder : public SkyPushHandler {
 public:
  // Names stand in call order. expectTable makes a new recorder for each route, so the list holds
  // the calls of one handler, and a handler that calls nothing or calls twice is caught as well as
  // one that calls the wrong method.
  std::vector<std::string> calls;
  // Each override stores its own name and ignores its arguments, which keeps these tests about
  // routing and leaves the decoding to others. The strings have to match the method column of the
  // lists below letter for letter.
  void onEvent(SkyPushEvent const&) override { calls.push_back("onEvent"); }
  void onReportString(SkyPushEvent const&, char const*) override { calls.push_back("onReportString"); }
  void onReportDouble(SkyPushEvent const&, double) override { calls.push_back("onReportDouble"); }
  void onReportLight(SkyPushEvent const&, Report::LightResponse const*) override { calls.push_back("onReportLight"); }
  void onReportNetworkQuery(SkyPushEvent const&, Report::NetworkQueryReport const*) override { calls.push_back("onReportNetworkQuery"); }
  void onReportFilterElement(SkyPushEvent const&, Report::FilterElement const*) override { calls.push_back("onReportFilterElement"); }
  void onReportOTAUpgrade(SkyPushEvent const&, Report::OTAUpgrade const*) override { calls.push_back("onReportOTAUpgrade"); }
  void onReportResin(SkyPushEvent const&, Report::ResinReport const*) override { calls.push_back("onReportResin"); }
  void onReportSmartBox(SkyPushEvent const&, Report::SmartBoxReport const*) override { calls.push_back("onReportSmartBox"); }
  void onReportPrintDownloading(SkyPushEvent const&, Report::PrintDownloading const*) override { calls.push_back("onReportPrintDownloading"); }
  void onReportPeripherie(SkyPushEvent const&, Report::PeripherieReponse const*) override { calls.push_back("onReportPeripherie"); }
  void onReportPrintMonitoring(SkyPushEvent const&, Report::PrintMonitoring const*) override { calls.push_back("onReportPrintMonitoring"); }
  void onReportPrintPrinting(SkyPushEvent const&, Report::PrintPrinting const*) override { calls.push_back("onReportPrintPrinting"); }
  void onReportPrintPreheating(SkyPushEvent const&, Report::PrintPreheating const*) override { calls.push_back("onReportPrintPreheating"); }
  void onReportPrintIgnore(SkyPushEvent const&, Report::PrintIgnore const*) override { calls.push_back("onReportPrintIgnore"); }
  void onReportPrintCommon(SkyPushEvent const&, Report::PrintCommon const*) override { calls.push_back("onReportPrintCommon"); }
  void onReportPrintUpdate(SkyPushEvent const&, Report::PrintUpdate const*) override { calls.push_back("onReportPrintUpdate"); }
  void onReportTempature(SkyPushEvent const&, Report::Tempature const*) override { calls.push_back("onReportTempature"); }
  void onReportAxisMove(SkyPushEvent const&, Report::AxisMove const*) override { calls.push_back("onReportAxisMove"); }
  void onReportFilamentType(SkyPushEvent const&, Report::FilamentType const*) override { calls.push_back("onReportFilamentType"); }
  void onReportExtFilBox(SkyPushEvent const&, Report::ExtFilBox const*) override { calls.push_back("onReportExtFilBox"); }
  void onReportOTAVersion(SkyPushEvent const&, Report::OTAVersionReport const*) override { calls.push_back("onReportOTAVersion"); }
  void onReportPrintRetect(SkyPushEvent const&, Report::PrintRetect const*) override { calls.push_back("onReportPrintRetect"); }
  // The pointer and count of a list are not recorded, so an empty array in the expected data is
  // enough to reach these methods.
  void onReportLightList(SkyPushEvent const&, Report::LightResponse const*, std::size_t) override { calls.push_back("onReportLightList"); }
  void onReportAutoOpStatusList(SkyPushEvent const&, Report::AutoOpStatus const*, std::size_t) override { calls.push_back("onReportAutoOpStatusList"); }
  void onReportMultiBoxInfoList(SkyPushEvent const&, Report::MultiBoxInfoResponse const*, std::size_t) override { calls.push_back("onReportMultiBoxInfoList"); }
};

// One row of an expected list. Its position counts too, because row i is compared with the route
// registered at index i.
struct Expected {
  // "type/action/state", compared as exact text, so case, hyphens and spaces matter, as in
  // "print/query/non - Task".
  char const* key;
  // The name as CallRecorder stores it. The compiler does not check it, so a mistyped name shows
  // up as a failed comparison.
  char const* method;
  // It has to be valid JSON, because boost::json::parse throws on anything else. An empty object
  // is enough for a plain event or a single record, whose absent members stay zero; a route that
  // delivers one text, one number or a list needs its key, such as current_value for
  // zoff/move/done.
  char const* data;  // what the route needs to reach its method
};

// Written from the documented message list, not from the tables under test.
std::vector<Expected> const commonExpected{
    {"axis/query/done", "onReportAxisMove", "{}"},
    {"ota/reportVersion/report-success", "onReportOTAVersion", "{}"},
    {"video/startCapture/initSuccess", "onEvent", "{}"},
    {"video/startCapture/pushStarted", "onEvent", "{}"},
    {"video/startCapture/initFailed", "onEvent", "{}"},
    {"video/startCapture/pushFailed", "onEvent", "{}"},
    {"video/startCapture/pushStopped", "onEvent", "{}"},
    {"video/stopCapture/pushStopped", "onEvent", "{}"},
    {"axis/turnOff/done", "onEvent", "{}"},
    {"fan/setSpeed/done", "onEvent", "{}"},
    {"ota/cancel/canceled", "onEvent", "{}"},
    {"ota/update/updateSuccessProcessed", "onEvent", "{}"},
    {"ota/update/updateFailedProcessed", "onEvent", "{}"},
    {"ota/update/start", "onEvent", "{}"},
    {"ota/update/update-success", "onEvent", "{}"},
    {"ota/update/uupdate-failed", "onEvent", "{}"},
    {"ota/update/download-failed", "onEvent", "{}"},
    {"status/workReport/busy", "onEvent", "{}"},
    {"status/workReport/free", "onEvent", "{}"},
    {"lastWill/onlineReport/offline", "onEvent", "{}"},
    {"ota/update/downloading", "onReportPrintDownloading", "{}"},
    {"ota/update/updating", "onReportOTAUpgrade", "{}"},
    {"preheating/set/done", "onReportTempature", "{}"},
    {"tempature/auto/done", "onReportTempature", "{}"},
    {"tempature/query/done", "onReportTempature", "{}"},
    {"airpurifier/resetFilterElement/success", "onReportFilterElement", "{}"},
    {"lastWill/onlineReport/online", "onReportString", R"({"config_id":"c"})"},
    {"peripherie/query/done", "onReportPeripherie", "{}"},
    {"light/control/done", "onReportLight", "{}"},
    {"light/query/done", "onReportLightList", R"({"lights":[]})"},
};

// The state can change the method: multiColorBox/feedFilament/failed is a plain event, while done
// delivers the box list. For setInfo both success and failed deliver the list. axis/move/done is a
// plain event here but an axis report in the LCD list, so it has to stay in the family tables and
// out of the common one.
std::vector<Expected> const fdmExpected{
    {"axis/move/done", "onEvent", "{}"},
    {"axis/move/failed", "onEvent", "{}"},
    {"tempature/set/done", "onEvent", "{}"},
    {"multiColorBox/feedFilament/failed", "onEvent", "{}"},
    {"zoff/move/done", "onReportDouble", R"({"current_value":1.5})"},
    {"filament/set/done", "onReportString", R"({"filament_status":"s"})"},
    {"filament/replace/update", "onReportFilamentType", "{}"},
    {"multiColorBox/getInfo/success", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/setDry/success", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/autoUpdateDryStatus/success", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/feedFilament/done", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/finishFeedFilament/done", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/setAutoFeed/done", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/refresh/success", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/setInfo/success", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/setInfo/failed", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"multiColorBox/autoUpdateInfo/done", "onReportMultiBoxInfoList", R"({"multi_color_box":[]})"},
    {"extfilbox/reportInfo/success", "onReportExtFilBox", "{}"},
};

// The state alone splits print/start over several methods: printing goes to
// onReportPrintDownloading, copying to onReportPrintPrinting, preheating to
// onReportPrintPreheating, and failed to onReportPrintCommon. A new state therefore needs a row of
// its own and cannot be assumed to follow its neighbours.
std::vector<Expected> const lcdExpected{
    {"axis/move/done", "onReportAxisMove", "{}"},
    {"axis/moveToCoordinates/done", "onReportAxisMove", "{}"},
    {"axis/move/start", "onReportAxisMove", "{}"},
    {"resin/reportAutoFeedInfo/success", "onReportResin", "{}"},
    {"resin/feedResin/start", "onReportResin", "{}"},
    {"autoOperation/get/done", "onReportResin", "{}"},
    {"network/queryInfo/done", "onReportNetworkQuery", "{}"},
    {"print/start/unablePrint", "onReportPrintCommon", "{}"},
    {"print/pause/unablePause", "onReportPrintCommon", "{}"},
    {"print/stop/unableStop", "onReportPrintCommon", "{}"},
    {"print/resume/unableResume", "onReportPrintCommon", "{}"},
    {"print/query/non - Task", "onReportPrintCommon", "{}"},
    {"print/query/busy", "onReportPrintCommon", "{}"},
    {"print/start/failed", "onReportPrintCommon", "{}"},
    {"print/ignore/success", "onReportPrintIgnore", "{}"},
    {"print/monitor/monitoring", "onReportPrintMonitoring", "{}"},
    {"print/autoOperation/monitoring", "onReportPrintMonitoring", "{}"},
    {"print/start/preheating", "onReportPrintPreheating", "{}"},
    {"print/reDetect/success", "onReportPrintRetect", "{}"},
    {"print/update/downloading", "onReportPrintDownloading", "{}"},
    {"print/start/printing", "onReportPrintDownloading", "{}"},
    {"print/pause/paused", "onReportPrintDownloading", "{}"},
    {"print/pause/pausing", "onReportPrintDownloading", "{}"},
    {"print/start/pausing", "onReportPrintDownloading", "{}"},
    {"print/start/waiting", "onReportPrintDownloading", "{}"},
    {"print/stop/stopping", "onReportPrintDownloading", "{}"},
    {"print/stop/stoped", "onReportPrintDownloading", "{}"},
    {"print/resume/resumed", "onReportPrintDownloading", "{}"},
    {"print/resume/resuming", "onReportPrintDownloading", "{}"},
    {"print/start/finished", "onReportPrintDownloading", "{}"},
    {"print/stop/waiting", "onReportPrintDownloading", "{}"},
    {"print/query/finished", "onReportPrintDownloading", "{}"},
    {"print/update/updated", "onReportPrintUpdate", "{}"},
    {"print/update/failed", "onReportPrintUpdate", "{}"},
    {"tempature/set/done", "onEvent", "{}"},
    {"exposure/start/start", "onEvent", "{}"},
    {"exposure/start/finished", "onEvent", "{}"},
    {"exposure/cancel/cancelled", "onEvent", "{}"},
    {"axis/move/finished", "onEvent", "{}"},
    {"residual/clean/start", "onEvent", "{}"},
    {"residual/clean/finished", "onEvent", "{}"},
    {"residual/cancel/cancelled", "onEvent", "{}"},
    {"airpure/off/start", "onEvent", "{}"},
    {"airpure/on/done", "onEvent", "{}"},
    {"autoOperation/set/done", "onEvent", "{}"},
    {"wifi/getSignalStrength/done", "onReportString", R"({"data":"-40"})"},
    {"smartResinVat/reportInfo/success", "onReportSmartBox", "{}"},
    {"smartResinVat/cyclicCleaning/cleaning", "onReportSmartBox", "{}"},
    {"autoOperation/reportStatus/done", "onReportAutoOpStatusList", R"({"currentStatus":[]})"},
    {"print/start/copying", "onReportPrintPrinting", "{}"},
};

// Runs a table through registerTable and gathers what it offers. A vector keeps the order and any
// repeated key, both of which a map would hide, so a route entered twice shows up as one row too
// many.
std::vector<std::pair<std::string, ReportHandler>> collect(std::span<Route const> table) {
  std::vector<std::pair<std::string, ReportHandler>> routes;
  // The callback accepts each route by returning true, and registerTable must then report success
  // for the table as a whole. Key and handler arrive as references and are copied into the pair,
  // since the caller uses them after the walk is over.
  EXPECT_TRUE(registerTable(table, [&](std::string const& key, ReportHandler const& handler) {
    routes.emplace_back(key, handler);
    return true;
  }));
  return routes;
}

// Checks a table in three steps: the number of routes, the key of each row, and the method its
// handler really calls. The handlers are called directly, with no router or message parsing in
// between, so a failure points at the table or the handler.
void expectTable(std::span<Route const> table, std::vector<Expected> const& expected) {
  auto const routes = collect(table);
  // The loop uses one index for both vectors, so it must not start when the sizes differ. A failed
  // ASSERT returns from this function, which is possible because it returns void.
  ASSERT_EQ(routes.size(), expected.size());
  // One zeroed event serves each row, because the recorder does not look at it.
  SkyPushEvent const event{};
  for (std::size_t i = 0; i < routes.size(); ++i) {
    // Puts the key into the message of any check that fails in this pass; without it the failure
    // would not say which row it came from.
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(routes[i].first, expected[i].key);
    CallRecorder host;
    // The handler has to report success too, so a row whose data lacks what its route needs fails
    // here as well as in the comparison of calls.
    EXPECT_TRUE(routes[i].second(boost::json::parse(expected[i].data), event, &host));
    // Compares the whole list, not just its first name: zoff/move/done must leave exactly one
    // entry, onReportDouble, and an additional onEvent would fail.
    EXPECT_EQ(host.calls, std::vector<std::string>{expected[i].method});
  }
}

// Order is part of the check. A route moved within the table fails at the first row that shifted,
// and the list above has to move with it.
TEST(RouteTables, CommonRoutesInRegistrationOrderReachTheirMethods) {
  expectTable(commonRoutes(), commonExpected);
}

// A new FDM route needs its row at the same position in the list, or the size check fails before
// any handler runs.
TEST(RouteTables, FdmRoutesInRegistrationOrderReachTheirMethods) {
  expectTable(fdmRoutes(), fdmExpected);
}

// The list holds the LCD table alone; routes shared by both families are checked once, with the
// common table.
TEST(RouteTables, LcdRoutesInRegistrationOrderReachTheirMethods) {
  expectTable(lcdRoutes(), lcdExpected);
}

// A family key may not hide or repeat a common one, but the two families may share a key:
// axis/move/done and tempature/set/done stand in both of their lists.
TEST(RouteTables, NoFamilyKeyRepeatsACommonKey) {
  std::map<std::string, int> seen;
  for (auto const& [key, handler] : collect(commonRoutes())) ++seen[key];
  // The map is not extended in this loop, so the families are compared with the common keys and
  // not with each other.
  for (auto table : {fdmRoutes(), lcdRoutes()}) {
    for (auto const& [key, handler] : collect(table)) EXPECT_EQ(seen.count(key), 0u) << key;
  }
}

// The callback accepts the first two routes and refuses the third, as 3 < 3 is false.
// registerTable must pass that refusal on as its own result.
TEST(RouteTables, RegistrationStopsAtTheFirstRefusal) {
  int offered = 0;
  EXPECT_FALSE(registerTable(lcdRoutes(), [&](std::string const&, ReportHandler const&) {
    return ++offered < 3;
  }));
  // Exactly 3 shows that nothing was offered after the refusal; a walk that went on would have
  // counted up to the size of the LCD table.
  EXPECT_EQ(offered, 3);
}

}  // namespace
