// Reading report records: member kinds, numeric conversions, arrays, colours and nested records.
// The sanitizer build runs this with UndefinedBehaviorSanitizer (float-cast-overflow included),
// so any conversion that is undefined for some input fails here.
#include "recording_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using devlink::testing::RouterFixture;
using namespace devlink::FDM::Report;

// Keeps the fixture together with the outcome of the push, because report() returns a reference to
// what the fixture's handler recorded. Keep the Decoded alive for as long as such a reference is
// in use.
struct Decoded {
  RouterFixture fixture;
  bool delivered = false;
  devlink::testing::Delivery const& only() const { return fixture.handler.only(); }
  template <typename T>
  T const& report() const {
    return only().report<T>();
  }
};

// Pushes one report of the given route whose "data" is the given JSON text.
std::unique_ptr<Decoded> decode(char const* type, char const* action, char const* state, std::string const& data) {
  auto result = std::make_unique<Decoded>();
  // The data text is inserted without quotes, so a caller can pass any JSON value, such as null or
  // [1], and not just an object.
  result->delivered = result->fixture.push(std::string(R"({"type":")") + type + R"(","action":")" + action +
                                           R"(","state":")" + state + R"(","code":200,"data":)" + data + "}");
  // A failed push must not have reached the handler. Checking it here covers each test that goes
  // through decode, and ADD_FAILURE lets the test carry on.
  if (!result->delivered && !result->fixture.handler.deliveries.empty()) ADD_FAILURE() << "handler called on failure";
  return result;
}

// Type, action and state together select the record that is delivered, so a test must ask report()
// for the record of its route, here LightResponse.
std::unique_ptr<Decoded> light(std::string const& data) { return decode("light", "control", "done", data); }
std::unique_ptr<Decoded> axis(std::string const& data) { return decode("axis", "query", "done", data); }
std::unique_ptr<Decoded> boxes(std::string const& data) { return decode("multiColorBox", "getInfo", "success", data); }
std::unique_ptr<Decoded> extbox(std::string const& data) { return decode("extfilbox", "reportInfo", "success", data); }
std::unique_ptr<Decoded> info_report(std::string const& data) { return decode("info", "report", "done", data); }
// The state matters as much as the type: print/start with "printing" gives a PrintCommonResponse,
// while print/start with "stoped", used further down, gives a PrintPrintingResponse.
std::unique_ptr<Decoded> common(std::string const& data) { return decode("print", "start", "printing", data); }

// ---- integers ----

struct IntCase {
  // Inserted into the message as it stands, so it has to be a complete JSON value.
  char const* json;
  int expected;
};
// GoogleTest finds this by its name and shows the JSON text of a failing case instead of the bytes
// of the struct.
void PrintTo(IntCase const& c, std::ostream* os) { *os << c.json; }

class IntMember : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntMember, ConvertsLikeADefinedCast) {
  auto const d = light(std::string(R"({"type":)") + GetParam().json + "}");
  ASSERT_TRUE(d->delivered);
  EXPECT_EQ(d->report<LightResponse>().type, GetParam().expected);
}

// Fractions are cut toward zero, so -2.9 gives -2. 4294967301 is 2^32 + 5 and keeps 5. 1e19 is
// 0x8AC7230489E80000, whose low half 0x89E80000 reads as -1981284352. A double outside both 64-bit
// ranges gives 0: -9.3e18 lies below -2^63, and 1.8446744073709552e19 is exactly 2^64.
INSTANTIATE_TEST_SUITE_P(
    Decoder, IntMember,
    ::testing::Values(IntCase{"7", 7}, IntCase{"-7", -7}, IntCase{"2.9", 2}, IntCase{"-2.9", -2}, IntCase{"-0.5", 0},
                      IntCase{"true", 1}, IntCase{"false", 0}, IntCase{"null", 0},
                      IntCase{"4294967301", 5},                 // wider integers keep their low 32 bits
                      IntCase{"18446744073709551615", -1},      // so do unsigned 64-bit ones
                      IntCase{"4294967301.0", 5},               // and doubles that fit 64 bits
                      IntCase{"1e19", -1981284352},             // beyond int64, within uint64
                      IntCase{"1e30", 0}, IntCase{"-1e30", 0},  // beyond 64 bits
                      IntCase{"-9.3e18", 0}, IntCase{"1.8446744073709552e19", 0}));

TEST(Decoder, UnsignedMembersKeepTheLowBits) {
  // Negative values wrap: -1 becomes 2^32 - 1, and -2.9 is first cut to -2 and then becomes 2^32 -
  // 2. As with signed members, 1e30 fits no 64-bit integer and gives 0.
  auto const d = boxes(R"({"multi_color_box":[{"id":-1,"status":2.9,"model_id":-2.9,"auto_feed":true,"temp":1e30}]})");
  ASSERT_TRUE(d->delivered);
  auto const& box = d->report<MultiBoxInfoResponse>().multi_color_box.data[0];
  EXPECT_EQ(box.id, 4294967295u);
  EXPECT_EQ(box.status, 2u);
  EXPECT_EQ(box.model_id, 4294967294u);
  EXPECT_EQ(box.auto_feed, 1u);
  EXPECT_EQ(box.temp, 0u);
}

// ---- floats ----

TEST(Decoder, FloatMembersTakeAnyNumberAndSaturateToInfinity) {
  // 1e39 and -1e300 lie beyond the range of float and become infinities. 16777217 is 2^24 + 1,
  // which float cannot hold, so it rounds to the even neighbour 16777216.
  auto const d = axis(R"({"x":1e39,"y":-1e300,"z":16777217})");
  ASSERT_TRUE(d->delivered);
  auto const& r = d->report<AxisMoveResponse>();
  EXPECT_EQ(r.x, std::numeric_limits<float>::infinity());
  EXPECT_EQ(r.y, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(r.z, 16777216.0f);

  // The first value is the largest float written as a double, so it must come through as that
  // maximum and not tip over into infinity. The last is the largest unsigned 64-bit integer, which
  // rounds to 2^64 as a float.
  auto const e = axis(R"({"x":3.4028234663852886e38,"y":true,"z":18446744073709551615})");
  ASSERT_TRUE(e->delivered);
  EXPECT_EQ(e->report<AxisMoveResponse>().x, std::numeric_limits<float>::max());
  EXPECT_EQ(e->report<AxisMoveResponse>().y, 1.0f);
  EXPECT_EQ(e->report<AxisMoveResponse>().z, 18446744073709551615.0f);
}

// ---- wrong kinds fail the whole report ----

struct WrongKind {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  char const* name;
  // One of the route shortcuts above, so that each row can aim at a different record.
  std::unique_ptr<Decoded> (*route)(std::string const&);
  char const* data;
};
void PrintTo(WrongKind const& c, std::ostream* os) { *os << c.data; }

class WrongKindMember : public ::testing::TestWithParam<WrongKind> {};

TEST_P(WrongKindMember, FailsWithoutCallingTheHandler) {
  auto const d = GetParam().route(GetParam().data);
  // One bad member anywhere, even deep in a nested record, rejects the whole report: the push
  // returns false and the handler sees nothing, not even the members read before it.
  EXPECT_FALSE(d->delivered);
  EXPECT_TRUE(d->fixture.handler.deliveries.empty());
}

// Null is accepted for a plain integer member but not as an element of an integer array.
// Similarly, a colour may be null, yet a text or an array among its values fails the report.
INSTANTIATE_TEST_SUITE_P(
    Decoder, WrongKindMember,
    ::testing::Values(WrongKind{"text_for_int", light, R"({"type":"3"})"},
                      WrongKind{"array_for_int", light, R"({"type":[1]})"},
                      WrongKind{"object_for_float", axis, R"({"x":{}})"},
                      WrongKind{"number_for_text", common, R"({"taskid":7})"},
                      WrongKind{"number_for_bool", info_report, R"({"features":{"gcode_3mf_support":1}})"},
                      WrongKind{"text_in_int_array", extbox, R"({"type":"PLA","color":[1,"x"]})"},
                      WrongKind{"null_in_int_array", extbox, R"({"color":[null]})"},
                      WrongKind{"text_in_colour", boxes, R"({"multi_color_box":[{"slots":[{"color_group":[["a"]]}]}]})"},
                      WrongKind{"nested_array_in_colour", boxes, R"({"multi_color_box":[{"slots":[{"color_group":[[[1]]]}]}]})"},
                      // the first box and its strings are read before the second fails: all released
                      WrongKind{"late_failure", boxes,
                                R"({"taskid":"T","multi_color_box":[{"task_id":"a","slots":[{"sku":"s","color_group":[[1]]}]},{"task_id":5}]})"},
                      WrongKind{"text_in_nested_record", info_report, R"({"model":"K1","project":{"filename":"f","taskid":1}})"}),
    [](auto const& info) { return std::string(info.param.name); });

// ---- texts and booleans ----

TEST(Decoder, TextsAreCopiedAndNullIsAbsent) {
  // The Decoded is a temporary here and lives until the end of the statement, so the text pointer
  // must not be kept beyond it.
  EXPECT_STREQ(common(R"({"taskid":"T1"})")->report<PrintCommonResponse>().taskid, "T1");
  EXPECT_STREQ(common(R"({"taskid":""})")->report<PrintCommonResponse>().taskid, "");
  // The escapes arrive as UTF-8: U+00E9 becomes the two bytes C3 A9 and U+4E2D the three bytes E4
  // B8 AD.
  EXPECT_STREQ(common(R"({"taskid":"\u00e9\u4e2d"})")->report<PrintCommonResponse>().taskid, "\xC3\xA9\xE4\xB8\xAD");
  // A null member, a missing member and data that is no object at all each still give a report,
  // with a null pointer for the text. An empty text is different: it gives "".
  for (char const* data : {R"({"taskid":null})", "{}", "null", "[1]"})
    EXPECT_EQ(common(data)->report<PrintCommonResponse>().taskid, nullptr) << data;
}

TEST(Decoder, BooleansAreTakenOnlyAsBooleans) {
  // Null leaves a flag false. The number 1 is not taken for true and fails the report, as
  // number_for_bool shows, although an integer member does accept true as 1.
  auto const d = info_report(R"({"features":{"auto_leveling_support":true,"gcode_3mf_support":false,"drying_first_support":null}})");
  ASSERT_TRUE(d->delivered);
  auto const& f = d->report<InfoResponse>().features;
  EXPECT_TRUE(f.auto_leveling_support);
  EXPECT_FALSE(f.gcode_3mf_support);
  EXPECT_FALSE(f.drying_first_support);
}

// ---- arrays ----

struct IntArrayCase {
  char const* json;
  std::vector<int> expected;
};
void PrintTo(IntArrayCase const& c, std::ostream* os) { *os << c.json; }

class IntArray : public ::testing::TestWithParam<IntArrayCase> {};

TEST_P(IntArray, CountsAndConvertsItsElements) {
  auto const d = extbox(std::string(R"({"color":)") + GetParam().json + "}");
  ASSERT_TRUE(d->delivered);
  auto const& color = d->report<ExtFilBoxResponse>().color;
  ASSERT_EQ(color.count, GetParam().expected.size());
  // An empty array has no block, so there is nothing to build the vector from.
  if (color.count == 0) return;
  EXPECT_EQ(std::vector<int>(color.data, color.data + color.count), GetParam().expected);
}

// A single value counts as an array of one. An object gives its values in key order, so
// {"b":2,"a":1} is read as 1, 2. Elements convert like integer members: 1.9 becomes 1 and true
// becomes 1.
INSTANTIATE_TEST_SUITE_P(Decoder, IntArray,
                         ::testing::Values(IntArrayCase{"[1,2,3]", {1, 2, 3}}, IntArrayCase{"5", {5}},
                                           IntArrayCase{R"({"b":2,"a":1})", {1, 2}}, IntArrayCase{"[]", {}},
                                           IntArrayCase{"null", {}}, IntArrayCase{"[1.9,true,-1]", {1, 1, -1}}));

// The record as the library hands it over, before any copy of the host.
TEST(Decoder, AnEmptyArrayHasNoBlock) {
  // Checks the record inside the callback itself, where the library's own pointer and count can be
  // seen.
  struct Handler : devlink::DevLinkHandler {
    // Without the count, a callback that never ran would skip the checks in it and the test would
    // still pass.
    int calls = 0;
    void onReportExtFilBox(DevLinkEvent const&, ExtFilBoxResponse const* r) override {
      ++calls;
      EXPECT_EQ(r->color.data, nullptr);
      EXPECT_EQ(r->color.count, 0u);
    }
  } handler;
  MachineMqttProtocol* router = CreateMachineInstance(1, &handler);
  // An object without members, "{}", counts as an empty array just like "[]" and null.
  for (std::string const color : {"[]", "null", "{}"}) {
    std::string const message = R"({"type":"extfilbox","action":"reportInfo","state":"success","data":{"color":)" +
                                color + "}}";
    EXPECT_TRUE(PushMessage(router, "t", message.data(), static_cast<std::uint32_t>(message.size())));
  }
  // Destroyed while the handler still exists, since the router was created with a pointer to it.
  DestroyMachineInstance(router);
  EXPECT_EQ(handler.calls, 3);
}

struct ColourCase {
  char const* json;
  // Colour values are stored as signed bytes, so anything from 128 to 255 shows up as a negative
  // number.
  std::array<signed char, 4> expected;
};
void PrintTo(ColourCase const& c, std::ostream* os) { *os << c.json; }

class Colour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Colour, FillsFourBytesAndIgnoresTheSurplus) {
  // The JSON value under test is a single element of color_group, so the group count must be 1 for
  // each case, even for null.
  auto const d = boxes(std::string(R"({"multi_color_box":[{"slots":[{"color_group":[)") + GetParam().json + "]}]}]}");
  ASSERT_TRUE(d->delivered);
  auto const& group = d->report<MultiBoxInfoResponse>().multi_color_box.data[0].slots.data[0].color_group;
  ASSERT_EQ(group.count, 1u);
  std::array<signed char, 4> actual;
  // Each group element is a plain array of four bytes; copying it into a std::array allows a
  // comparison with one EXPECT_EQ.
  std::copy(group.data[0], group.data[0] + 4, actual.begin());
  EXPECT_EQ(actual, GetParam().expected);
}

// Each value keeps its low 8 bits: 255 gives -1, 128 gives -128 and 511, which is 0x1FF, also
// gives -1. Missing values are 0, a single number fills the first byte, and an object is read in
// key order, so g comes before r.
INSTANTIATE_TEST_SUITE_P(Decoder, Colour,
                         ::testing::Values(ColourCase{"[255,128,0,1]", {-1, -128, 0, 1}},
                                           ColourCase{"[1,2,3,4,5,6,7,8]", {1, 2, 3, 4}},
                                           ColourCase{"[9,8]", {9, 8, 0, 0}}, ColourCase{"7", {7, 0, 0, 0}},
                                           ColourCase{R"({"r":1,"g":2})", {2, 1, 0, 0}},  // key order: g, r
                                           ColourCase{"null", {0, 0, 0, 0}}, ColourCase{"[511]", {-1, 0, 0, 0}}));

TEST(Decoder, SlotColourHoldsThreeValues) {
  // This colour is a fixed array of three, unlike the four bytes of a colour group. The values 4
  // and 5 are dropped, a lone 9 fills the first place, and null leaves three zeros.
  auto const d = boxes(R"({"multi_color_box":[{"slots":[{"color":[1,2,3,4,5]},{"color":9},{"color":null}]}]})");
  ASSERT_TRUE(d->delivered);
  auto const& slots = d->report<MultiBoxInfoResponse>().multi_color_box.data[0].slots;
  ASSERT_EQ(slots.count, 3u);
  EXPECT_EQ(slots.data[0].color, (std::array<unsigned, 3>{1, 2, 3}));
  EXPECT_EQ(slots.data[1].color, (std::array<unsigned, 3>{9, 0, 0}));
  EXPECT_EQ(slots.data[2].color, (std::array<unsigned, 3>{0, 0, 0}));
}

TEST(Decoder, RecordElementsThatAreNoObjectsStayAtTheirDefaults) {
  // Elements that are no objects still take up a place, so the count is 3 and the real box stays
  // at index 1. They do not fail the report, whereas a wrong kind inside a box does.
  auto const d = boxes(R"({"multi_color_box":[5,{"id":2,"task_id":"t2"},null]})");
  ASSERT_TRUE(d->delivered);
  auto const& array = d->report<MultiBoxInfoResponse>().multi_color_box;
  ASSERT_EQ(array.count, 3u);
  EXPECT_EQ(array.data[0].id, 0u);
  EXPECT_EQ(array.data[0].task_id, nullptr);
  EXPECT_EQ(array.data[1].id, 2u);
  EXPECT_STREQ(array.data[1].task_id, "t2");
  EXPECT_EQ(array.data[2].slots.count, 0u);
}

// ---- defaults and nested records ----

TEST(Decoder, MultiBoxReportStartsWithNoSlotAndNoBox) {
  auto const d = boxes(R"({"taskid":"T","multi_color_box":[{"id":1}]})");
  ASSERT_TRUE(d->delivered);
  auto const& r = d->report<MultiBoxInfoResponse>();
  // The same member name has different defaults: loaded_slot starts at -1 in the report but at 0
  // in each box.
  EXPECT_EQ(r.loaded_slot, -1);
  EXPECT_EQ(r.id, -1);
  EXPECT_EQ(r.multi_color_box.data[0].loaded_slot, 0);

  // Null keeps a member's default instead of setting it to zero, so id stays at -1.
  auto const e = boxes(R"({"loaded_slot":2,"id":null})");
  EXPECT_EQ(e->report<MultiBoxInfoResponse>().loaded_slot, 2);
  EXPECT_EQ(e->report<MultiBoxInfoResponse>().id, -1);
}

TEST(Decoder, NestedRecordsAreReadFromTheirObjects) {
  // The line breaks inside the raw string are ordinary JSON whitespace. Whole numbers such as 215
  // are also accepted for the float temperatures.
  auto const d = info_report(R"({"printerName":"P","model":"K1","ip":"10.0.0.2","version":"1.2","state":"idle",
      "print_speed_mode":2,"fan_speed_pct":50,"aux_fan_speed_pct":60,"box_fan_level":3,
      "urls":{"fileUploadurl":"http://u","rtspUrl":"rtsp://r"},
      "temp":{"curr_hotbed_temp":60.5,"curr_nozzle_temp":210,"target_hotbed_temp":65,"target_nozzle_temp":215},
      "features":{"camera_timelapse_support":true},
      "project":{"curr_layer":4,"print_time":100,"progress":50,"remain_time":30,"supplies_usage":7,"total_layers":9,
                 "filename":"a.gcode","localtask":"L","taskid":"T"}})");
  ASSERT_TRUE(d->delivered);
  auto const& r = d->report<InfoResponse>();
  EXPECT_STREQ(r.printerName, "P");
  EXPECT_STREQ(r.state, "idle");
  EXPECT_EQ(r.box_fan_level, 3);
  EXPECT_STREQ(r.urls.fileUploadurl, "http://u");
  EXPECT_STREQ(r.urls.rtspUrl, "rtsp://r");
  EXPECT_FLOAT_EQ(r.temp.curr_hotbed_temp, 60.5f);
  EXPECT_FLOAT_EQ(r.temp.target_nozzle_temp, 215.0f);
  EXPECT_TRUE(r.features.camera_timelapse_support);
  // A flag missing from a nested object that is present stays false.
  EXPECT_FALSE(r.features.auto_leveling_support);
  EXPECT_EQ(r.project.total_layers, 9);
  EXPECT_STREQ(r.project.filename, "a.gcode");
  EXPECT_STREQ(r.project.taskid, "T");
}

TEST(Decoder, NestedRecordOfAnotherKindStaysAtItsDefaults) {
  // Text, an array and a number stand where objects are expected. Each nested record is then
  // skipped and the report is still delivered, whereas a wrong kind for a member inside a nested
  // object fails it.
  auto const d = info_report(R"({"model":"K1","urls":"http://u","temp":[1,2],"project":5})");
  ASSERT_TRUE(d->delivered);
  auto const& r = d->report<InfoResponse>();
  EXPECT_STREQ(r.model, "K1");
  EXPECT_EQ(r.urls.fileUploadurl, nullptr);
  EXPECT_EQ(r.temp.curr_hotbed_temp, 0.0f);
  EXPECT_EQ(r.project.filename, nullptr);
}

TEST(Decoder, PrintReportsReadTheirSettingsButNoPadding) {
  // The state has to be spelled "stoped" to select this record. A padding value of 9 is sent at
  // three levels so that the zeros checked below prove it is ignored, not just absent.
  auto const d = decode("print", "start", "stoped", R"({"taskid":"T","task_mode":1,"anti_count":7,"model_hight":3.5,
      "filename":"f","padding":9,"settings":{"on_time":1.5,"bottom_layers":4,"padding":9},
      "settings_adv":{"z_down_speed_n1":2.5,"trans_layers":6,"padding":9}})");
  ASSERT_TRUE(d->delivered);
  auto const& r = d->report<PrintPrintingResponse>();
  EXPECT_EQ(r.anti_count, 7);
  EXPECT_FLOAT_EQ(r.model_hight, 3.5f);
  EXPECT_STREQ(r.filename, "f");
  EXPECT_FLOAT_EQ(r.settings.on_time, 1.5f);
  EXPECT_EQ(r.settings.bottom_layers, 4);
  EXPECT_EQ(r.settings.padding, 0);
  EXPECT_FLOAT_EQ(r.settings_adv.z_down_speed_n1, 2.5f);
  EXPECT_EQ(r.settings_adv.trans_layers, 6);
  EXPECT_EQ(r.settings_adv.padding, 0);

  // Although its type is "ota", the state "downloading" delivers a print record; the same type and
  // action with "updating" delivers an OTAUpgradeResponse, as the next test shows.
  auto const e = decode("ota", "update", "downloading", R"({"taskid":"D","localtask":"L","z_thick":0.05})");
  ASSERT_TRUE(e->delivered);
  EXPECT_STREQ(e->report<PrintDownloadingResponse>().localtask, "L");
  EXPECT_FLOAT_EQ(e->report<PrintDownloadingResponse>().z_thick, 0.05f);
}

TEST(Decoder, FlatReportsReadEveryMember) {
  // The three members get different values, so reading udisk from a neighbour's key would give 1
  // or 2 instead of 3.
  auto const p = decode("peripherie", "query", "done", R"({"camera":1,"multiColorBox":2,"udisk":3})");
  EXPECT_EQ(p->report<PeripherieReponse>().udisk, 3);
  auto const o = decode("ota", "reportVersion", "report-success",
                        R"({"device_unionid":"u","machine_version":"m","peripheral_version":"p","firmware_version":"f"})");
  EXPECT_STREQ(o->report<OTAVersionResponse>().firmware_version, "f");
  auto const u = decode("ota", "update", "updating", R"({"total_step":3,"current_step":2,"current_progress":40})");
  EXPECT_EQ(u->report<OTAUpgradeResponse>().current_progress, 40);
  // The route word is "tempature", matched exactly as it is spelled here.
  auto const t = decode("tempature", "auto", "done", R"({"curr_nozzle_temp":200.5})");
  EXPECT_FLOAT_EQ(t->report<TempatureResponse>().curr_nozzle_temp, 200.5f);
  auto const x = extbox(R"({"status_type":1,"current_status":2,"loaded":1,"type":"PLA","color":[1]})");
  EXPECT_STREQ(x->report<ExtFilBoxResponse>().type, "PLA");
  EXPECT_EQ(x->report<ExtFilBoxResponse>().loaded, 1);
}

}  // namespace
