// Answers of resin printers to task commands, and the smart resin vat.

#include "push_fixture.h"

namespace skypush_reports {
namespace {

using ::testing::_;

using TaskReports = PushFixture;

TEST_F(TaskReports, UpdateFailureCarriesTheTaskAndZeroSettings) {
  EXPECT_CALL(host, onReportPrintUpdate(_, _)).WillOnce([](SkyPushEvent const& event, Report::PrintUpdate const* r) {
    EXPECT_STREQ(event.state, "failed");
    EXPECT_STREQ(r->taskid, "T1");
    // The data holds nothing but taskid, so settings that were not sent must read as zero.
    EXPECT_EQ(r->settings.on_time, 0.0f);
    EXPECT_EQ(r->settings.bottom_layers, 0);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/update/failed", R"({"taskid":"T1"})"));
}

TEST_F(TaskReports, TaskAnswersReachTheTaskOnlyMethod) {
  // One expectation covers all three accepted keys. The last two pushes alter only the blanks or
  // the letter case of the first key, and must be refused without a call.
  EXPECT_CALL(host, onReportPrintCommon(_, _))
      .Times(3)
      .WillRepeatedly([](SkyPushEvent const&, Report::PrintCommon const* r) { EXPECT_STREQ(r->taskid, "T2"); });
  EXPECT_TRUE(push(PrinterType::LCD, "print/query/non - Task", R"({"taskid":"T2"})"));
  EXPECT_TRUE(push(PrinterType::LCD, "print/start/unablePrint", R"({"taskid":"T2"})"));
  EXPECT_TRUE(push(PrinterType::LCD, "print/query/busy", R"({"taskid":"T2"})"));
  EXPECT_FALSE(push(PrinterType::LCD, "print/query/non-Task", R"({"taskid":"T2"})"));
  EXPECT_FALSE(push(PrinterType::LCD, "print/query/non - task", R"({"taskid":"T2"})"));
}

TEST_F(TaskReports, DetectAndIgnoreTypesAreSixtyFourBit) {
  // The actions are used up in the order of the pushes. 5000000000 is above 2^32 = 4294967296, so
  // a field cut to 32 bits would hold 705032704 instead. The second push sends the number as a
  // string, which is not converted and reads as 0.
  EXPECT_CALL(host, onReportPrintRetect(_, _))
      .WillOnce([](SkyPushEvent const&, Report::PrintRetect const* r) { EXPECT_EQ(r->detectType, 5000000000L); })
      .WillOnce([](SkyPushEvent const&, Report::PrintRetect const* r) { EXPECT_EQ(r->detectType, 0); });
  EXPECT_CALL(host, onReportPrintIgnore(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintIgnore const* r) {
    // The data gives 2.0, so a number written with a fraction part is accepted for this integer
    // field.
    EXPECT_EQ(r->ignoreType, 2);
    // A missing string arrives as a null pointer, not as empty text, so a host has to test it
    // before reading.
    EXPECT_EQ(r->taskid, nullptr);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/reDetect/success", R"({"taskid":"T","detectType":5000000000})"));
  EXPECT_TRUE(push(PrinterType::LCD, "print/reDetect/success", R"({"detectType":"1"})"));
  EXPECT_TRUE(push(PrinterType::LCD, "print/ignore/success", R"({"ignoreType":2.0})"));
}

TEST_F(TaskReports, PreheatingWithoutLocalTask) {
  EXPECT_CALL(host, onReportPrintPreheating(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintPreheating const* r) {
    EXPECT_STREQ(r->taskid, "T3");
    // An absent localtask is null as well, while the fields that were sent are still filled in.
    EXPECT_EQ(r->localtask, nullptr);
    EXPECT_EQ(r->heating_remain_time, 30);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/start/preheating", R"({"taskid":"T3","heating_remain_time":30})"));
}

TEST_F(TaskReports, ResinVatHeatInfoThatIsNotAnObjectStaysZero) {
  // Each action belongs to the push at the same position below: a partial heat_info, one that is
  // the number 37, and no data at all.
  EXPECT_CALL(host, onReportSmartBox(_, _))
      .WillOnce([](SkyPushEvent const&, Report::SmartBoxReport const* r) {
        EXPECT_EQ(r->heat_info.status, 1);
        EXPECT_EQ(r->heat_info.temp, 0);
      })
      .WillOnce([](SkyPushEvent const&, Report::SmartBoxReport const* r) {
        // The unusable heat_info does not spoil the report: its sibling fields keep the values
        // sent, 2 and 4.
        EXPECT_EQ(r->cycle_status, 2);
        EXPECT_EQ(r->padding, 4);
        EXPECT_EQ(r->heat_info.status, 0);
        EXPECT_EQ(r->heat_info.temp, 0);
      })
      .WillOnce([](SkyPushEvent const&, Report::SmartBoxReport const* r) {
        // The push before set cycle_status to 2; reading 0 here shows that nothing is carried over
        // from one report to the next.
        EXPECT_EQ(r->cycle_status, 0);
        EXPECT_EQ(r->heat_info.status, 0);
      });
  EXPECT_TRUE(push(PrinterType::LCD, "smartResinVat/reportInfo/success", R"({"heat_info":{"status":1}})"));
  EXPECT_TRUE(push(PrinterType::LCD, "smartResinVat/cyclicCleaning/cleaning",
                   R"({"cycle_status":2,"padding":4,"heat_info":37})"));
  EXPECT_TRUE(push(PrinterType::LCD, "smartResinVat/reportInfo/success", "{}"));
}

TEST_F(TaskReports, TaskReportsFindNoRouteOnFdmPrinters) {
  // The same keys and data are accepted for LCD in the tests above, so it is the family alone that
  // makes these fail.
  EXPECT_FALSE(push(PrinterType::FDM, "print/update/failed", R"({"taskid":"T1"})"));
  EXPECT_FALSE(push(PrinterType::FDM, "smartResinVat/reportInfo/success", "{}"));
}

}  // namespace
}  // namespace skypush_reports
