// Monitoring checks, the network, resin feeding and automatic operations of resin printers.

#include "push_fixture.h"

namespace skypush_reports {
namespace {

using ::testing::_;

using MonitoringReports = PushFixture;

// An element that is not an object keeps its place as an all-zero entry: the text "x" becomes
// element 1 with a null name and status 0, so the count is 3, not 2.
TEST_F(MonitoringReports, ChecksAreReadElementByElement) {
  EXPECT_CALL(host, onReportPrintMonitoring(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintMonitoring const* r) {
    EXPECT_STREQ(r->taskid, "T");
    // Leaves the action here if the list is shorter, since the reads below would run past its end.
    ASSERT_EQ(r->checkStatus.count, 3u);
    EXPECT_STREQ(r->checkStatus.data[0].name, "vat");
    EXPECT_EQ(r->checkStatus.data[0].status, 1);
    EXPECT_EQ(r->checkStatus.data[1].name, nullptr);
    EXPECT_EQ(r->checkStatus.data[1].status, 0);
    EXPECT_EQ(r->checkStatus.data[2].padding, 5);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/monitor/monitoring",
                   R"({"taskid":"T","checkStatus":[{"name":"vat","status":1},"x",{"padding":5}]})"));
}

// A list of the wrong kind costs only itself: with {} in place of the array, taskid still arrives
// and the push succeeds. The two actions are used up in the order of the pushes.
TEST_F(MonitoringReports, ChecksThatAreNotAnArrayLeaveTheListEmpty) {
  EXPECT_CALL(host, onReportPrintMonitoring(_, _))
      .WillOnce([](SkyPushEvent const&, Report::PrintMonitoring const* r) {
        EXPECT_STREQ(r->taskid, "T");
        EXPECT_EQ(r->checkStatus.data, nullptr);
        EXPECT_EQ(r->checkStatus.count, 0u);
      })
      .WillOnce([](SkyPushEvent const&, Report::PrintMonitoring const* r) { EXPECT_EQ(r->checkStatus.count, 0u); });
  EXPECT_TRUE(push(PrinterType::LCD, "print/autoOperation/monitoring", R"({"taskid":"T","checkStatus":{}})"));
  EXPECT_TRUE(push(PrinterType::LCD, "print/autoOperation/monitoring", R"({"checkStatus":[]})"));
}

// SSID and ssid are both sent with different texts, and the record must hold "home", the one under
// the upper-case key.
TEST_F(MonitoringReports, NetworkReportAndItsUpperCaseKey) {
  EXPECT_CALL(host, onReportNetworkQuery(_, _))
      .WillOnce([](SkyPushEvent const&, Report::NetworkQueryReport const* r) {
        EXPECT_STREQ(r->ip_addr, "10.0.0.2");
        EXPECT_STREQ(r->SSID, "home");
        EXPECT_EQ(r->bssid, nullptr);
        EXPECT_EQ(r->camera_status, 1);
      })
      .WillOnce([](SkyPushEvent const&, Report::NetworkQueryReport const* r) {
        // Read from the message itself: its "type" is text, not a number.
        EXPECT_EQ(r->type, 0);
        EXPECT_EQ(r->ip_addr, nullptr);
      });
  EXPECT_TRUE(push(PrinterType::LCD, "network/queryInfo/done",
                   R"({"ip_addr":"10.0.0.2","SSID":"home","ssid":"other","camera_status":1})"));
  // Empty data makes the fixture leave the member out, which is what sends the read to the message
  // itself.
  EXPECT_TRUE(push(PrinterType::LCD, "network/queryInfo/done", ""));
}

// Two different types share one callback; feed_type is not sent and so stays 0.
TEST_F(MonitoringReports, ReadingAutoOperationsIsAResinReport) {
  EXPECT_CALL(host, onReportResin(_, _)).Times(2).WillRepeatedly([](SkyPushEvent const&, Report::ResinReport const* r) {
    EXPECT_EQ(r->feed_type, 0);
    EXPECT_EQ(r->status, 1);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "autoOperation/get/done", R"({"status":1})"));
  EXPECT_TRUE(push(PrinterType::LCD, "resin/feedResin/start", R"({"status":1})"));
}

// 1.0 has no fraction and is taken as 1, and -5 shows that support is signed. The bare 7 still
// fills a slot, so the count is 3.
TEST_F(MonitoringReports, AutoOperationListWithShortMembers) {
  EXPECT_CALL(host, onReportAutoOpStatusList(_, _, 3)).WillOnce([](SkyPushEvent const&, Report::AutoOpStatus const* ops, std::size_t) {
    EXPECT_STREQ(ops[0].name, "clean");
    EXPECT_EQ(ops[0].support, 0);  // 40000 does not fit
    EXPECT_EQ(ops[0].editable, 1);
    EXPECT_EQ(ops[0].status, 2);
    EXPECT_EQ(ops[1].name, nullptr);
    EXPECT_EQ(ops[1].status, 0);
    EXPECT_EQ(ops[2].support, -5);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "autoOperation/reportStatus/done",
                   R"({"currentStatus":[{"name":"clean","support":40000,"editable":1.0,"status":2},7,{"support":-5}]})"));
}

// An empty array is a valid list and arrives as null with count 0. Null or a text in its place
// makes the push return false, and a second delivery would exceed the one expected call.
TEST_F(MonitoringReports, AutoOperationListEdgeCases) {
  EXPECT_CALL(host, onReportAutoOpStatusList(_, nullptr, 0));
  EXPECT_TRUE(push(PrinterType::LCD, "autoOperation/reportStatus/done", R"({"currentStatus":[]})"));
  EXPECT_FALSE(push(PrinterType::LCD, "autoOperation/reportStatus/done", R"({"currentStatus":null})"));
  EXPECT_FALSE(push(PrinterType::LCD, "autoOperation/reportStatus/done", R"({"currentStatus":"x"})"));
}

// This route delivers a single text, so without its key there is nothing to hand over and the push
// returns false.
TEST_F(MonitoringReports, SignalStrengthIsTheDataMemberInsideData) {
  EXPECT_CALL(host, onReportString(_, testing::StrEq("-40")));
  EXPECT_TRUE(push(PrinterType::LCD, "wifi/getSignalStrength/done", R"({"data":"-40"})"));
  EXPECT_FALSE(push(PrinterType::LCD, "wifi/getSignalStrength/done", R"({"level":"-40"})"));
}

// The same key is accepted for LCD above; here the strict mock would also fail the test if a
// callback ran.
TEST_F(MonitoringReports, MonitoringFindsNoRouteOnFdmPrinters) {
  EXPECT_FALSE(push(PrinterType::FDM, "print/monitor/monitoring", "{}"));
}

}  // namespace
}  // namespace skypush_reports
