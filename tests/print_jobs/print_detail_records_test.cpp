// Reading the report of a print, the G-code and model information and the slicing parameters
// they hold, and the host's copies of them.
#include "record_fixtures.h"

#include <skyrest/detail/records/print_job_details.h>

#include <gtest/gtest.h>

#include <type_traits>

using printjobtest::keptAndWritten;
using printjobtest::normalised;
using printjobtest::reply;

// The members whose types the keys do not suggest, as the host is built against them.
static_assert(std::is_same_v<decltype(ResponseImpl::SliceParam::perimeters), float>);
static_assert(std::is_same_v<decltype(ResponseImpl::SliceParam::padding), float>);
static_assert(std::is_same_v<decltype(ResponseImpl::SliceParam::support_material_auto), std::uint32_t>);
// Near-identical names differ in type: SliceParam's padding is a float, while pading in the layer
// record is an unsigned integer.
static_assert(std::is_same_v<decltype(ResponseImpl::Normal::pading), std::uint32_t>);
static_assert(std::is_same_v<decltype(PrintProjectDetailResponse::supplies_usage), float>);
static_assert(std::is_same_v<decltype(ModelInfoResponse::create_time), std::int64_t>);

// Each fixture goes through the record's own copy and free functions and must come out equal to
// its normalised text, so a member lost on the way shows up as a difference.
TEST(PrintDetailRecords, FullRecordsSurviveTheHostCopy) {
  EXPECT_EQ(keptAndWritten(printjobtest::kPrintDetail, cloudCopyPrintProjectDetailResponse,
                           cloudFreePrintProjectDetailResponse),
            normalised(printjobtest::kPrintDetail));
  EXPECT_EQ(keptAndWritten(printjobtest::kGCodeInfo, cloudCopyGCodeInfoResponse, cloudFreeGCodeInfoResponse),
            normalised(printjobtest::kGCodeInfo));
  EXPECT_EQ(keptAndWritten(printjobtest::kModelInfo, cloudCopyModelInfoResponse, cloudFreeModelInfoResponse),
            normalised(printjobtest::kModelInfo));
}

// One bad member reads as zero or null without spoiling its neighbours. Here -1 does not fit the
// unsigned id, 2147483648 is one above the largest signed 32-bit progress, and 1.5 is no whole
// number.
TEST(PrintDetailRecords, ProjectDetailMembersOfTheWrongKindOrRangeReadZero) {
  LoadedReply<PrintProjectDetailResponse> r(reply(R"({"id":-1,"progress":2147483648,"create_time":1.5,
      "end_time":5000000000,"supplies_usage":12,"padding":"3","reason":null,"type":7,"key":"k",
      "Img":"i","img ":"j","slice_param":[1]})"));
  auto const& d = r.data();
  EXPECT_EQ(d.id, 0u);
  EXPECT_EQ(d.progress, 0);
  EXPECT_EQ(d.create_time, 0);
  // This time is 64 bits wide, so a value above 4294967295 survives.
  EXPECT_EQ(d.end_time, 5000000000);
  // A float member takes a whole number as well; the quoted "3" for padding below is not
  // converted.
  EXPECT_EQ(d.supplies_usage, 12.0f);
  EXPECT_EQ(d.padding, 0u);
  EXPECT_EQ(d.reason, nullptr);
  EXPECT_EQ(d.type, nullptr);
  EXPECT_STREQ(d.key, "k");
  EXPECT_EQ(d.img, nullptr);  // keys match exactly, case and blanks included
  // An array where slice_param should be an object leaves the whole nested record zero.
  EXPECT_EQ(d.slice_param.anti_count, 0u);
  EXPECT_EQ(d.slice_param.machine_name, nullptr);
}

// The same reading rules hold at each nesting depth, and a malformed inner object must not stop
// the members after it from being read.
TEST(PrintDetailRecords, SliceParametersOfOtherShapes) {
  LoadedReply<PrintProjectDetailResponse> r(reply(R"({"slice_param":{"estimate":3600.5,"layers":120.0,
      "support_material_auto":true,"perimeters":3,"padding":2.5,"layer_height":"0.05","sliced_md5":5,
      "machine_name":"M","machine_param":"MP",
      "advanced_control":{"multi_state_used":true,"transition_layercount":-1,"bott_0":null,
          "bott_1":{"down_speed":1,"height":0.05,"up_speed":9,"z_up_speed":2,"pading":3.0},
          "normal_0":{"z_up_speed":4,"up_speed":5,"padding":7,"pading":2.5},"normal_1":[1,2]}},
      "key":"after"})"));
  auto const& p = r.data().slice_param;
  // An integer member accepts a number written with a fraction only when its value is whole:
  // 3600.5 reads 0, but 120.0 reads 120.
  EXPECT_EQ(p.estimate, 0u);
  EXPECT_EQ(p.layers, 120u);
  // A JSON true is not a number, so it reads 0 rather than 1.
  EXPECT_EQ(p.support_material_auto, 0u);
  EXPECT_EQ(p.perimeters, 3.0f);
  EXPECT_EQ(p.padding, 2.5f);
  EXPECT_EQ(p.layer_height, 0.0f);
  EXPECT_EQ(p.sliced_md5, nullptr);
  EXPECT_STREQ(p.machine_name, "M");
  // machine_param is given as a text here, so its record stays empty instead of taking the text as
  // its name.
  EXPECT_EQ(p.machine_param.name, nullptr);
  auto const& a = p.advanced_control;
  EXPECT_EQ(a.multi_state_used, 0u);
  EXPECT_EQ(a.transition_layercount, 0u);
  // bott_0 is null and normal_1 further down is an array; both give zero records while their
  // siblings are filled.
  EXPECT_EQ(a.bott_0.height, 0.0f);
  EXPECT_EQ(a.bott_1.down_speed, 1.0f);
  EXPECT_EQ(a.bott_1.height, 0.05f);
  EXPECT_EQ(a.bott_1.z_up_speed, 2.0f);  // up_speed is the normal layers' key
  EXPECT_EQ(a.bott_1.pading, 3u);
  EXPECT_EQ(a.normal_0.up_speed, 5.0f);
  EXPECT_EQ(a.normal_0.pading, 0u);  // a fraction, and padding is not its key
  EXPECT_EQ(a.normal_1.height, 0.0f);
  // The key follows slice_param in the text, so this shows that reading went on past the odd
  // shapes inside it.
  EXPECT_STREQ(r.data().key, "after");
}

// The whole reply is spelled out instead of using reply(), because its outer code must differ from
// the code inside data.
TEST(PrintDetailRecords, GCodeMembersOfTheWrongKindOrRangeReadZero) {
  LoadedReply<GCodeInfoResponse> r(R"({"code":1,"data":{"code":5,"progress":12.5,"size":4294967296,
      "create_time":1700000000123,"end_time":-1,"padding":7,"Panding":8,"timestamp":"1","name":3,
      "nonce":"n","slice_param":"none","machine_name":"after"}})");
  auto const& g = r.data();
  EXPECT_EQ(r.reply.code, 1);
  EXPECT_EQ(g.code, 5u);  // the file's own code, apart from the reply's
  EXPECT_EQ(g.progress, 0u);
  // 4294967296 is 2^32, one more than an unsigned 32-bit size can hold. It reads 0 and is not
  // clamped to the maximum; the millisecond create_time meets the same rule.
  EXPECT_EQ(g.size, 0u);
  EXPECT_EQ(g.create_time, 0u);
  EXPECT_EQ(g.end_time, 0u);
  EXPECT_EQ(g.panding, 0u);  // neither padding nor Panding fills panding
  EXPECT_EQ(g.timestamp, 0u);
  EXPECT_EQ(g.name, nullptr);
  EXPECT_STREQ(g.nonce, "n");
  EXPECT_EQ(g.slice_param.machine_param.name, nullptr);
  EXPECT_STREQ(g.machine_name, "after");
}

TEST(PrintDetailRecords, ModelMembersOfTheWrongKindOrRangeReadZero) {
  LoadedReply<ModelInfoResponse> r(reply(R"({"id":-1,"size":4294967296,"is_parse":true,"padding":9,
      "create_time":5000000000,"url":12,"thumbnail_nonce":"tn","sliceparse_nonce":"sn","md5":["a"]})"));
  auto const& m = r.data();
  EXPECT_EQ(m.id, 0u);
  EXPECT_EQ(m.size, 0u);
  EXPECT_EQ(m.is_parse, 0u);
  EXPECT_EQ(m.panding, 0u);
  // The model's create_time is a signed 64-bit value, unlike the G-code record's, so 5000000000 is
  // kept.
  EXPECT_EQ(m.create_time, 5000000000);
  EXPECT_EQ(m.url, nullptr);
  EXPECT_STREQ(m.thumbnail_nonce, "tn");
  EXPECT_STREQ(m.sliceparse_nonce, "sn");
  EXPECT_EQ(m.md5, nullptr);
}

TEST(PrintDetailRecords, DataThatIsNotAnObjectGivesAllZeroRecords) {
  // Each fragment is appended after msg, so the empty one stands for a reply with no data member
  // at all. The reply's own code must still be read in each case.
  for (char const* data : {"", R"(,"data":null)", R"(,"data":[1])", R"(,"data":"x")", R"(,"data":{})"}) {
    SCOPED_TRACE(data);
    std::string const text = std::string(R"({"code":1,"msg":"ok")") + data + "}";
    LoadedReply<PrintProjectDetailResponse> detail(text);
    LoadedReply<GCodeInfoResponse> gcode(text);
    LoadedReply<ModelInfoResponse> model(text);
    EXPECT_EQ(detail.reply.code, 1);
    EXPECT_EQ(detail.data().id, 0u);
    EXPECT_EQ(detail.data().slice_param.advanced_control.normal_1.pading, 0u);
    EXPECT_EQ(detail.data().slice_param.machine_param.name, nullptr);
    EXPECT_EQ(gcode.data().machine_name, nullptr);
    EXPECT_EQ(gcode.data().slice_param.printer_settings_id, nullptr);
    EXPECT_EQ(model.data().create_time, 0);
    EXPECT_EQ(model.data().sliceparse_nonce, nullptr);
  }
}

TEST(PrintDetailRecords, HostCopiesTurnEmptyTextsIntoNull) {
  LoadedReply<GCodeInfoResponse> r(reply(R"({"name":"","key":"k","slice_param":{"brim_type":"",
      "machine_param":{"name":""}}})"));
  // The plain assignment shares its text pointers with r. The copy call then replaces them with
  // the host's own, which the later check for different key pointers confirms.
  GCodeInfoResponse kept = r.data();
  cloudCopyGCodeInfoResponse(&kept);
  EXPECT_EQ(kept.name, nullptr);
  EXPECT_STREQ(kept.key, "k");
  EXPECT_NE(kept.key, r.data().key);
  EXPECT_EQ(kept.slice_param.brim_type, nullptr);
  EXPECT_EQ(kept.slice_param.machine_param.name, nullptr);
  cloudFreeGCodeInfoResponse(&kept);
  // Releasing also clears the pointers, so the record holds no dangling text afterwards.
  EXPECT_EQ(kept.key, nullptr);
}
