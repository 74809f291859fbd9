// Print progress (also the firmware download report) and the print-start report with their
// nested exposure settings and source information.

#include "push_fixture.h"

namespace skypush_reports {
namespace {

using ::testing::_;

using PrintReports = PushFixture;

// Compares floats exactly, because a member that was not written is 0.0f and not merely close to
// it. The checks do not stop at the first failure, so one run shows each member that was touched.
void expectAllZero(Report::Settings const& s) {
  EXPECT_EQ(s.on_time, 0.0f);
  EXPECT_EQ(s.off_time, 0.0f);
  EXPECT_EQ(s.bottom_time, 0.0f);
  EXPECT_EQ(s.z_up_height, 0.0f);
  EXPECT_EQ(s.z_up_speed, 0.0f);
  EXPECT_EQ(s.z_down_speed, 0.0f);
  EXPECT_EQ(s.bottom_layers, 0);
  EXPECT_EQ(s.padding, 0);
}

// Covers the settings block through the overload above and samples the deeper levels by a few
// members each. An absent text is a null pointer, not an empty string, and an absent list is a
// null pointer with count 0.
void expectAllZero(Report::PrintDownloading const& r) {
  EXPECT_EQ(r.remain_time, 0);
  EXPECT_EQ(r.progress, 0);
  EXPECT_EQ(r.total_layers, 0);
  EXPECT_EQ(r.padding, 0);
  EXPECT_EQ(r.model_hight, 0.0f);
  EXPECT_EQ(r.localtask, nullptr);
  EXPECT_EQ(r.filename, nullptr);
  EXPECT_EQ(r.taskid, nullptr);
  EXPECT_EQ(r.compensation_layers, nullptr);
  expectAllZero(r.settings);
  EXPECT_EQ(r.settings_adv.trans_layers, 0);
  EXPECT_EQ(r.source_info.file_id, 0);
  EXPECT_EQ(r.source_info.models_processed_info.software_version, nullptr);
  EXPECT_EQ(r.source_info.models_processed_info.models.data, nullptr);
  EXPECT_EQ(r.source_info.models_processed_info.models.count, 0u);
}

// Follows one message from the top level through source_info and models_processed_info down to the
// single models. The whole numbers 30 and 4 land in float members, 3.0 lands in the integer
// trans_layers, and the key "unknown" must not disturb its neighbours. The bare 5 between two
// models becomes a zeroed entry, so the third model stays at index 2.
TEST_F(PrintReports, ProgressReportReadsEveryLevelOfItsNesting) {
  EXPECT_CALL(host, onReportPrintDownloading(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintDownloading const* r) {
    EXPECT_EQ(r->remain_time, 120);
    EXPECT_EQ(r->progress, 42);
    EXPECT_EQ(r->dual_platform_mode_enable, 1);
    EXPECT_EQ(r->padding, 3);
    EXPECT_FLOAT_EQ(r->supplies_usage, 1.25f);
    EXPECT_FLOAT_EQ(r->model_hight, 30.0f);
    EXPECT_STREQ(r->localtask, "L1");
    EXPECT_STREQ(r->filename, "part.ctb");
    EXPECT_STREQ(r->taskid, "T9");
    EXPECT_STREQ(r->compensation_layers, "1,2");
    EXPECT_FLOAT_EQ(r->settings.on_time, 2.5f);
    EXPECT_EQ(r->settings.bottom_layers, 6);
    EXPECT_FLOAT_EQ(r->settings_adv.z_down_speed_n1, 4.0f);
    EXPECT_EQ(r->settings_adv.trans_layers, 3);
    EXPECT_EQ(r->source_info.file_id, 77);
    EXPECT_EQ(r->source_info.padding, 1);
    auto const& info = r->source_info.models_processed_info;
    EXPECT_EQ(info.slice_paras_process, 2);
    EXPECT_STREQ(info.software_version, "5.1");
    // The elements are read by index below, so a shorter list has to end the action here.
    ASSERT_EQ(info.models.count, 3u);
    EXPECT_STREQ(info.models.data[0].name, "a");
    EXPECT_EQ(info.models.data[0].quillbay_sourceid, 8);
    EXPECT_EQ(info.models.data[1].name, nullptr);
    EXPECT_EQ(info.models.data[1].hollow, 0);
    EXPECT_EQ(info.models.data[2].hollow, 1);
    EXPECT_EQ(info.models.data[2].name, nullptr);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/start/printing", R"({
      "remain_time":120,"progress":42,"dual_platform_mode_enable":1,"padding":3,
      "supplies_usage":1.25,"model_hight":30,"localtask":"L1","filename":"part.ctb","taskid":"T9",
      "compensation_layers":"1,2","unknown":5,
      "settings":{"on_time":2.5,"bottom_layers":6},
      "settings_adv":{"z_down_speed_n1":4,"trans_layers":3.0},
      "source_info":{"file_id":77,"padding":1,"models_processed_info":{
          "slice_paras_process":2,"software_version":"5.1",
          "models":[{"name":"a","quillbay_sourceid":8},5,{"hollow":1}]}}})"));
}

// The firmware key is a common route and works for both families, while print/stop/stoped belongs
// to the LCD table. The three pushes must give the same record, so a single action checks them
// all.
TEST_F(PrintReports, ProgressReportIsTheSameOnTheFirmwareRouteOfEitherFamily) {
  auto const expectProgress = [](SkyPushEvent const&, Report::PrintDownloading const* r) {
    EXPECT_EQ(r->progress, 42);
    EXPECT_STREQ(r->filename, "f");
  };
  EXPECT_CALL(host, onReportPrintDownloading(_, _)).Times(3).WillRepeatedly(expectProgress);
  std::string const data = R"({"progress":42,"filename":"f"})";
  EXPECT_TRUE(push(PrinterType::FDM, "ota/update/downloading", data));
  EXPECT_TRUE(push(PrinterType::LCD, "ota/update/downloading", data));
  EXPECT_TRUE(push(PrinterType::LCD, "print/stop/stoped", data));
}

// A refused value costs its own member and not the report, so the push still returns true. The
// text "42" is not converted to a number, nor the number 12 to a text; an array in place of
// settings leaves that block zero, and an object in place of the models array gives an empty list.
TEST_F(PrintReports, ValuesOfTheWrongKindLeaveTheirMembersZero) {
  EXPECT_CALL(host, onReportPrintDownloading(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintDownloading const* r) {
    EXPECT_EQ(r->filename, nullptr);
    EXPECT_EQ(r->progress, 0);
    expectAllZero(r->settings);
    EXPECT_EQ(r->source_info.file_id, 0);
    EXPECT_EQ(r->source_info.models_processed_info.models.data, nullptr);
    EXPECT_EQ(r->source_info.models_processed_info.models.count, 0u);
    EXPECT_EQ(r->settings_adv.z_up_height_b0, 0.0f);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/query/finished", R"({
      "filename":12,"progress":"42","settings":[1,2],"settings_adv":"x",
      "source_info":{"models_processed_info":{"models":{"name":"a"}}}})"));
}

// An array or a number as data is not a refusal: the host gets the same record as for an empty
// object and cannot tell the three cases apart by it. Times(3) makes sure that each push was
// delivered.
TEST_F(PrintReports, DataThatIsNotAnObjectDeliversTheAllZeroRecord) {
  EXPECT_CALL(host, onReportPrintDownloading(_, _))
      .Times(3)
      .WillRepeatedly([](SkyPushEvent const&, Report::PrintDownloading const* r) { expectAllZero(*r); });
  EXPECT_TRUE(push(PrinterType::LCD, "print/pause/paused", "[1,2]"));
  EXPECT_TRUE(push(PrinterType::LCD, "print/pause/paused", "7"));
  EXPECT_TRUE(push(PrinterType::LCD, "print/pause/paused", "{}"));
}

// Unlike the wrong-kind case above, the list here is a real array with no elements. Just the count
// is checked, so this test does not settle whether the pointer is null.
TEST_F(PrintReports, EmptyModelListIsAnEmptyBlock) {
  EXPECT_CALL(host, onReportPrintDownloading(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintDownloading const* r) {
    EXPECT_EQ(r->source_info.models_processed_info.models.count, 0u);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/update/downloading",
                   R"({"source_info":{"models_processed_info":{"models":[]}}})"));
}

// The state copying leads to this record, while printing under the same type and action leads to
// PrintDownloading, so the two keys are easy to mix up. The nested settings are filled as in the
// progress report, and off_time, which is not sent, stays 0. taskid is sent as the number 12 and
// therefore stays null.
TEST_F(PrintReports, PrintStartReportKeepsItsOwnMemberOrder) {
  EXPECT_CALL(host, onReportPrintPrinting(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintPrinting const* r) {
    EXPECT_EQ(r->task_mode, 1);
    EXPECT_EQ(r->tensile_value, 9);
    EXPECT_FLOAT_EQ(r->model_hight, 12.5f);
    EXPECT_FLOAT_EQ(r->z_thick, 0.05f);
    EXPECT_STREQ(r->filename, "cube");
    EXPECT_EQ(r->taskid, nullptr);
    EXPECT_FLOAT_EQ(r->settings.on_time, 2.5f);
    EXPECT_EQ(r->settings.bottom_layers, 6);
    EXPECT_EQ(r->settings.off_time, 0.0f);
    // 3.5 has a fraction and is refused for an integer member, which leaves 0 rather than 3 or 4.
    EXPECT_EQ(r->settings_adv.trans_layers, 0);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/start/copying", R"({
      "task_mode":1,"tensile_value":9,"model_hight":12.5,"z_thick":0.05,"filename":"cube",
      "taskid":12,"settings":{"on_time":2.5,"bottom_layers":6},"settings_adv":{"trans_layers":3.5}})"));
}

// Each key carries its own position as its value, so two swapped members show up as two wrong
// numbers instead of passing unseen.
TEST_F(PrintReports, AllFourteenAdvancedSettingsArriveInDeclarationOrder) {
  EXPECT_CALL(host, onReportPrintPrinting(_, _)).WillOnce([](SkyPushEvent const&, Report::PrintPrinting const* r) {
    float const* values = &r->settings_adv.z_up_height_b0;
    // Index 0 must hold 1 (z_up_height_b0) and index 11 must hold 12 (z_down_speed_n1). The
    // streamed index names the failing member, so a change to the order of the floats has to be
    // made in the JSON below as well.
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(values[i], static_cast<float>(i + 1)) << i;
    EXPECT_EQ(r->settings_adv.trans_layers, 3);
    EXPECT_EQ(r->settings_adv.padding, 14);
  });
  EXPECT_TRUE(push(PrinterType::LCD, "print/start/copying", R"({"settings_adv":{
      "z_up_height_b0":1,"z_up_speed_b0":2,"z_down_speed_b0":3,"z_up_height_b1":4,
      "z_up_speed_b1":5,"z_down_speed_b1":6,"z_up_height_n0":7,"z_up_speed_n0":8,
      "z_down_speed_n0":9,"z_up_height_n1":10,"z_up_speed_n1":11,"z_down_speed_n1":12,
      "trans_layers":3.0,"padding":14}})"));
}

// Both keys are valid for LCD printers, so the false comes from the family and not from the
// spelling or the empty data. No expectation is set, so any callback would fail the test too.
TEST_F(PrintReports, PrintReportsOfResinPrintersFindNoRouteOnFdmPrinters) {
  EXPECT_FALSE(push(PrinterType::FDM, "print/start/copying", "{}"));
  EXPECT_FALSE(push(PrinterType::FDM, "print/start/printing", "{}"));
}

}  // namespace
}  // namespace skypush_reports
