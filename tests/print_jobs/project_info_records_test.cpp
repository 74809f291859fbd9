// Reading the live information of a project, with its state, device message, slicing records
// and arrays, and the host's copy of all of it.
#include "record_fixtures.h"

#include <skyrest/detail/records/print_job_project.h>

#include <gtest/gtest.h>

#include <type_traits>

using printjobtest::keptAndWritten;
using printjobtest::normalised;
using printjobtest::reply;

// These asserts pin member types that value checks alone could miss, because EXPECT_EQ converts
// between number types. A 64-bit integer timestamp would still equal 1700000000123, yet lose the
// .5 that kProjectInfo gives it. The name padding stands for a float in SliceResult and for a
// 32-bit integer in Monitor, so the two must not be brought into line with each other.
static_assert(std::is_same_v<decltype(ProjectInfoResponse::create_time), double>);
static_assert(std::is_same_v<decltype(ResponseImpl::DeviceMessage::timestamp), double>);
static_assert(std::is_same_v<decltype(ResponseImpl::DeviceMessage::anti_count), double>);
static_assert(std::is_same_v<decltype(ResponseImpl::SliceResult::padding), float>);
static_assert(std::is_same_v<decltype(ResponseImpl::Monitor::padding), std::int32_t>);

// The comparison is made on text and not on parsed values: Boost.JSON keeps the keys of an object
// in insertion order, so a writer that puts out the right members in another order fails here too.
TEST(ProjectInfoRecord, FullRecordSurvivesTheHostCopy) {
  EXPECT_EQ(keptAndWritten(printjobtest::kProjectInfo, cloudCopyProjectInfoResponse, cloudFreeProjectInfoResponse),
            normalised(printjobtest::kProjectInfo));
}

// The plain assignment to kept shares each pointer with the reply, and
// cloudCopyProjectInfoResponse then has to replace them. The reply stays alive through the test,
// so differing addresses prove separate blocks at each depth: arrays, texts inside array elements,
// and arrays two records down.
TEST(ProjectInfoRecord, HostCopyOwnsEveryBlockAndReleasesAll) {
  LoadedReply<ProjectInfoResponse> r(reply(printjobtest::kProjectInfo));
  ProjectInfoResponse kept = r.data();
  cloudCopyProjectInfoResponse(&kept);
  auto const& p = r.data();
  EXPECT_NE(kept.fan_limit.data, p.fan_limit.data);
  EXPECT_NE(kept.auto_operation.data, p.auto_operation.data);
  // The array block and the names inside it are separate allocations. A copy of the block alone
  // would pass the line before and fail here.
  EXPECT_NE(kept.auto_operation.data[1].name, p.auto_operation.data[1].name);
  EXPECT_NE(kept.print_speed_model_des.data[0].title, p.print_speed_model_des.data[0].title);
  EXPECT_NE(kept.set_limit.exposure_time.data, p.set_limit.exposure_time.data);
  EXPECT_NE(kept.temp.limit.nozzle_temp_limit.data, p.temp.limit.nozzle_temp_limit.data);
  EXPECT_NE(kept.device_message.filename, p.device_message.filename);
  // The release has to clear pointers and counts as well as free the blocks, in nested records
  // too.
  cloudFreeProjectInfoResponse(&kept);
  EXPECT_EQ(kept.monitor.data, nullptr);
  EXPECT_EQ(kept.monitor.count, 0u);
  EXPECT_EQ(kept.set_limit.bott_layers.data, nullptr);
  EXPECT_EQ(kept.temp.limit.hotbed_temp_limit.count, 0u);
  EXPECT_EQ(kept.slice_result.image_id, nullptr);
  EXPECT_EQ(kept.id, p.id);  // numbers stay as they are
}

// A value that does not fit its member gives zero or null and is not converted: -1 for an unsigned
// member, 12.5 or true for an integer, a number for a text. Keys are case-sensitive, so "Material"
// leaves material null. 1700000000123 lies below 2^53, so the double holds it exactly. The last
// member, material_unit, shows that reading goes on after the bad ones.
TEST(ProjectInfoRecord, TopMembersOfTheWrongKindOrRangeReadZero) {
  LoadedReply<ProjectInfoResponse> r(reply(R"({"gcode_id":-1,"id":4294967295,"progress":-1,"is_feedback":true,
      "print_speed_pct":12.5,"create_time":1700000000123,"z_thick":"0.05","total_time":3600,"gcode_name":null,
      "Material":"m","material_unit":"g"})"));
  auto const& p = r.data();
  EXPECT_EQ(p.gcode_id, 0u);
  EXPECT_EQ(p.id, 4294967295u);
  EXPECT_EQ(p.progress, -1);
  EXPECT_EQ(p.is_feedback, 0);
  EXPECT_EQ(p.print_speed_pct, 0);
  EXPECT_EQ(p.create_time, 1700000000123.0);
  EXPECT_EQ(p.z_thick, 0.0);
  EXPECT_EQ(p.total_time, nullptr);
  EXPECT_EQ(p.gcode_name, nullptr);
  EXPECT_EQ(p.material, nullptr);
  EXPECT_STREQ(p.material_unit, "g");
}

// The count of an array is its length in the JSON, whatever the elements are. In [3,1.5,"x"] the
// last two become 0 but keep their places, so the indexes still match the reply. An object where
// an array belongs gives null and count 0.
TEST(ProjectInfoRecord, ArraysOfOtherShapes) {
  LoadedReply<ProjectInfoResponse> r(reply(R"({"fan_limit":[3,1.5,"x"],"auto_operation":{"name":"a"},
      "monitor":[{"name":"m1","status":1},"broken",{"name":2,"status":3,"padding":4}],
      "print_speed_model_des":[{"title":"only title"}],"key":"after"})"));
  auto const& p = r.data();
  ASSERT_EQ(p.fan_limit.count, 3u);
  EXPECT_EQ(p.fan_limit.data[0], 3);
  EXPECT_EQ(p.fan_limit.data[1], 0);
  EXPECT_EQ(p.fan_limit.data[2], 0);
  EXPECT_EQ(p.auto_operation.count, 0u);
  EXPECT_EQ(p.auto_operation.data, nullptr);
  ASSERT_EQ(p.monitor.count, 3u);
  EXPECT_STREQ(p.monitor.data[0].name, "m1");
  // The text "broken" still takes up element 1, as a record of zeros and nulls. In element 2 only
  // the name is lost, since its numbers are of the right kind.
  EXPECT_EQ(p.monitor.data[1].name, nullptr);
  EXPECT_EQ(p.monitor.data[1].status, 0);
  EXPECT_EQ(p.monitor.data[2].name, nullptr);
  EXPECT_EQ(p.monitor.data[2].padding, 4);
  ASSERT_EQ(p.print_speed_model_des.count, 1u);
  EXPECT_STREQ(p.print_speed_model_des.data[0].title, "only title");
  EXPECT_EQ(p.print_speed_model_des.data[0].print_speed_model_des, nullptr);
  EXPECT_STREQ(p.key, "after");
}

// The same conversions inside nested records. A number with a fraction part of zero counts as an
// integer, so 215.0 gives 215 while 215.5 gives 0 and is not rounded.
TEST(ProjectInfoRecord, StateMembersOfOtherShapes) {
  LoadedReply<ProjectInfoResponse> r(reply(R"({
      "temp":{"curr_nozzle_temp":215.5,"target_nozzle_temp":215.0,
              "limit":{"hotbed_temp_limit":[0,110],"nozzle_temp_limit":"180-300"}},
      "set_limit":{"field_4":4,"bott_time":[1,2.5],"off_time":{}},
      "multi_color_box_dry_status":{"id":2,"temp":40,"drying_status":"dry"},
      "device_message":{"total_layers":300.0,"curr_layer":300.5,"model_height":5.5,"timestamp":1700000000123,"anti_count":2.5,
                        "taskid":12,"filename":"f","compensation_layers":[1,2],"settings":"none"},
      "slice_result":{"layers":12.5,"zthick":1,"padding":2.5,"material_name":3,"advanced_control":null,
                      "image_id":"img"}})"));
  auto const& p = r.data();
  EXPECT_EQ(p.temp.curr_nozzle_temp, 0);
  EXPECT_EQ(p.temp.target_nozzle_temp, 215);
  ASSERT_EQ(p.temp.limit.hotbed_temp_limit.count, 2u);
  EXPECT_EQ(p.temp.limit.hotbed_temp_limit.data[1], 110);
  EXPECT_EQ(p.temp.limit.nozzle_temp_limit.count, 0u);
  EXPECT_EQ(p.set_limit.field_4, nullptr);
  EXPECT_EQ(p.set_limit.field_3, nullptr);
  ASSERT_EQ(p.set_limit.bott_time.count, 2u);
  // The other direction is allowed: an integer in the JSON is taken for a floating member, here 1
  // as 1.0 and below zthick 1 as 1.0f.
  EXPECT_EQ(p.set_limit.bott_time.data[0], 1.0);
  EXPECT_EQ(p.set_limit.off_time.count, 0u);
  EXPECT_EQ(p.multi_color_box_dry_status.id, 2);
  EXPECT_EQ(p.multi_color_box_dry_status.temp, 40);
  EXPECT_EQ(p.multi_color_box_dry_status.drying_status.status, 0u);
  auto const& d = p.device_message;
  EXPECT_EQ(d.total_layers, 300);
  EXPECT_EQ(d.curr_layer, 0);
  EXPECT_EQ(d.model_hight, 0.0);  // the key is spelled model_hight
  EXPECT_EQ(d.timestamp, 1700000000123.0);
  EXPECT_EQ(d.anti_count, 2.5);
  EXPECT_EQ(d.taskid, nullptr);
  EXPECT_STREQ(d.filename, "f");
  EXPECT_EQ(d.compensation_layers, nullptr);
  EXPECT_EQ(d.settings.on_time, 0.0);
  auto const& s = p.slice_result;
  EXPECT_EQ(s.layers, 0u);
  EXPECT_EQ(s.zthick, 1.0f);
  EXPECT_EQ(s.padding, 2.5f);
  EXPECT_EQ(s.material_name, nullptr);
  // A null for advanced_control zeroes the records inside it as well, and image_id after it is
  // still read.
  EXPECT_EQ(s.advanced_control.bott_0.pading, 0u);
  EXPECT_STREQ(s.image_id, "img");
}

// Six nested records are given as an array, a text, a number or a boolean. Each must end as zeros
// and null pointers down to its inner records, and img, the last key, must still arrive.
TEST(ProjectInfoRecord, NestedRecordsThatAreNotObjectsAreZero) {
  LoadedReply<ProjectInfoResponse> r(reply(R"({"temp":[1,2],"set_limit":"x","multi_color_box_dry_status":5,
      "device_message":"busy","slice_param":[],"slice_result":true,"img":"after"})"));
  auto const& p = r.data();
  EXPECT_EQ(p.temp.curr_hotbed_temp, 0);
  EXPECT_EQ(p.temp.limit.hotbed_temp_limit.data, nullptr);
  EXPECT_EQ(p.set_limit.bott_layers.data, nullptr);
  EXPECT_EQ(p.multi_color_box_dry_status.drying_status.remain_time, 0u);
  EXPECT_EQ(p.device_message.filename, nullptr);
  EXPECT_EQ(p.slice_param.machine_param.name, nullptr);
  EXPECT_EQ(p.slice_result.sliced_md5, nullptr);
  EXPECT_STREQ(p.img, "after");
}
