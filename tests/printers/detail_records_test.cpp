// Reading the printer detail, with its tools, current task and multi-colour box, and the
// host's copies of it.
#include "host_copy.h"

#include <skyrest/detail/records/printer_detail.h>

#include <gtest/gtest.h>

#include <string>

using printertest::HostCopy;
using printertest::word;
using Detail = HostCopy<PrinterDetailResponse>;

namespace {

// The numbers run on within a record, so two exchanged members usually show. Values outside the
// run test the type: 4294967295 needs an unsigned 32-bit member, -5 and -1 signed ones. The second
// tool leaves out most keys and has an empty param list, next to a first tool that is complete.
char const kFullDetail[] = R"({"code":1,"msg":"ok","data":{"id":1,"machine_type":2,"device_status":3,
  "is_printing":4,"need_update":5,"nozzle_diameter":6,"is_read_quick_start_url":7,"max_box_num":8,
  "rotate_deg":90,"padding":10,"key":"key-1","img":"img-1","name":"name-1","model":"model-1",
  "help_url":"help","releasefilm_url":"film","quick_start_url":"quick","maintenance_manual_url":"manual",
  "temp_limit":"260","free_temp_limit":"280",
  "base":{"print_count":4294967295,"create_time":21,"print_totaltime":"pt","material_type":"PLA",
          "material_used":"mu","description":"bd","firmware_version":"fw","machine_mac":"mac"},
  "project":{"remain_time":31,"curr_layer":32,"total_layers":33,"progress":50,"print_status":35,
             "pause":36,"project_type":37,"slice_status":38,"task_id":4294967295,"estimate":40,
             "padding":-5,"dual_platform_mode_enable":-1,"supplies_usage":12,"print_time":1.5,
             "on_time":2.5,"estimate_supplies_usage":3.5,"img":"pimg","name":"pname",
             "material_unit":"ml","compensation_layers":"2"},
  "advance":{"id":41,"typd_id":42,"model_id":43,"type_function_id":44,"parent_id":45,"function_type":46,
             "function_name":"afn","function_des":"afd","item":"ait","icon_url":"aic",
             "param":[{"name":"ap","help_url":"ah","title":"at","des":"ad"}]},
  "machine_data":{"pixel":51,"res_x":52,"res_y":53,"size_x":54,"size_y":55,"size_z":56,"anti_max":57,
                  "padding":58,"name":"mdn","format":"mdf","suffix":"mds"},
  "parameter":{"curr_hotbed_temp":61,"curr_nozzle_temp":62},
  "version":{"id":71,"model_id":72,"firmware_size":73,"force_update":74,"update_desc":75,"time_cost":76,
             "create_date":77,"min_model_firmware_id":78,"machine_version":"mv","peripheral_version":"pv",
             "firmware_name":"fn","firmware_version":"fv","firmware_url":"fu","parent_id":"pid",
             "not_support_function":"nsf","img":"vimg"},
  "multi_color_box_version":{"need_update":1,"force_update":2,"time_cost":3,"box_id":4,
             "update_desc":"bud","firmware_version":"bfv","target_version":"btv","img":"bimg"},
  "multi_color_box":{"id":81,"status":82,"model_id":83,"auto_feed":84,"loaded_slot":-1,"temp":86,
             "curr_nozzle_temp":87,"target_nozzle_temp":88,
             "drying_status":{"status":1,"target_temp":2,"duration":3,"remain_time":4},
             "feed_status":{"slot_index":5,"type":6,"current_status":7,"padding":8},
             "slots":[{"index":1,"edit_status":1,"status":3,"color":[255,0,0,128],"sku":"S1","type":"PLA"},
                      {"index":2,"edit_status":0,"status":1,"color":[1,2,3,4],"sku":"S2","type":"PETG"}]},
  "external_shelves":{"id":91,"padding":92,"type":"shelf","color":[255,128,0]},
  "type_function_ids":[101,102],
  "features":[{"name":"camera","value":true,"padding3":1,"padding2":2,"padding":3}],
  "tools":[{"id":111,"typd_id":112,"model_id":113,"type_function_id":114,"parent_id":115,
            "function_type":116,"function_name":"tfn","function_des":"tfd","item":"tit","icon_url":"tic",
            "param":[{"name":"p1","help_url":"h1","title":"t1","des":"d1"},
                     {"name":"p2","help_url":"h2","title":"t2","des":"d2"}]},
           {"id":121,"function_name":"second","param":[]}]}})";

}  // namespace

// The checks read the host's copy and not the reply, so a member lost in reading and one lost in
// copying both fail here. A new member needs a value in kFullDetail and a check below. The single
// object counts as a list of one record, hence the size of 1 and the index 0.
TEST(PrinterDetailRecord, EveryMemberReachesTheHostCopy) {
  Detail const detail(kFullDetail);
  ASSERT_EQ(detail.size(), 1u);
  auto const& d = detail[0];
  EXPECT_EQ(d.id, 1);
  EXPECT_EQ(d.machine_type, 2);
  EXPECT_EQ(d.device_status, 3);
  EXPECT_EQ(d.is_printing, 4);
  EXPECT_EQ(d.need_update, 5);
  EXPECT_EQ(d.nozzle_diameter, 6);
  EXPECT_EQ(d.is_read_quick_start_url, 7);
  EXPECT_EQ(d.max_box_num, 8);
  EXPECT_EQ(d.rotate_deg, 90);
  EXPECT_EQ(d.padding, 10);
  EXPECT_STREQ(d.key, "key-1");
  EXPECT_STREQ(d.img, "img-1");
  EXPECT_STREQ(d.name, "name-1");
  EXPECT_STREQ(d.model, "model-1");
  EXPECT_STREQ(d.help_url, "help");
  EXPECT_STREQ(d.releasefilm_url, "film");
  EXPECT_STREQ(d.quick_start_url, "quick");
  EXPECT_STREQ(d.maintenance_manual_url, "manual");
  EXPECT_STREQ(d.temp_limit, "260");
  EXPECT_STREQ(d.free_temp_limit, "280");

  EXPECT_EQ(d.base.print_count, 4294967295u);
  EXPECT_EQ(d.base.create_time, 21u);
  EXPECT_STREQ(d.base.print_totaltime, "pt");
  EXPECT_STREQ(d.base.material_type, "PLA");
  EXPECT_STREQ(d.base.material_used, "mu");
  EXPECT_STREQ(d.base.description, "bd");
  EXPECT_STREQ(d.base.firmware_version, "fw");
  EXPECT_STREQ(d.base.machine_mac, "mac");

  // Most numbers of this record are unsigned, but padding and dual_platform_mode_enable keep a
  // negative value. supplies_usage is a whole number in the JSON and still reaches its float
  // member.
  auto const& t = d.project;
  EXPECT_EQ(t.remain_time, 31u);
  EXPECT_EQ(t.curr_layer, 32u);
  EXPECT_EQ(t.total_layers, 33u);
  EXPECT_EQ(t.progress, 50u);
  EXPECT_EQ(t.print_status, 35u);
  EXPECT_EQ(t.pause, 36u);
  EXPECT_EQ(t.project_type, 37u);
  EXPECT_EQ(t.slice_status, 38u);
  EXPECT_EQ(t.task_id, 4294967295u);
  EXPECT_EQ(t.estimate, 40u);
  EXPECT_EQ(t.padding, -5);
  EXPECT_EQ(t.dual_platform_mode_enable, -1);
  EXPECT_FLOAT_EQ(t.supplies_usage, 12.0f);
  EXPECT_FLOAT_EQ(t.print_time, 1.5f);
  EXPECT_FLOAT_EQ(t.on_time, 2.5f);
  EXPECT_FLOAT_EQ(t.estimate_supplies_usage, 3.5f);
  EXPECT_STREQ(t.img, "pimg");
  EXPECT_STREQ(t.name, "pname");
  EXPECT_STREQ(t.material_unit, "ml");
  EXPECT_STREQ(t.compensation_layers, "2");

  // advance has the same members as an element of tools, but it is a single record held inside the
  // detail. It is checked by itself because it is reached by another path than the array.
  auto const& a = d.advance;
  EXPECT_EQ(a.id, 41u);
  EXPECT_EQ(a.typd_id, 42u);
  EXPECT_EQ(a.model_id, 43u);
  EXPECT_EQ(a.type_function_id, 44u);
  EXPECT_EQ(a.parent_id, 45u);
  EXPECT_EQ(a.function_type, 46u);
  EXPECT_STREQ(a.function_name, "afn");
  EXPECT_STREQ(a.function_des, "afd");
  EXPECT_STREQ(a.item, "ait");
  EXPECT_STREQ(a.icon_url, "aic");
  ASSERT_EQ(a.param.count, 1u);
  EXPECT_STREQ(a.param.data[0].name, "ap");
  EXPECT_STREQ(a.param.data[0].help_url, "ah");
  EXPECT_STREQ(a.param.data[0].title, "at");
  EXPECT_STREQ(a.param.data[0].des, "ad");

  auto const& m = d.machine_data;
  EXPECT_EQ(m.pixel, 51);
  EXPECT_EQ(m.res_x, 52);
  EXPECT_EQ(m.res_y, 53);
  EXPECT_EQ(m.size_x, 54);
  EXPECT_EQ(m.size_y, 55);
  EXPECT_EQ(m.size_z, 56);
  EXPECT_EQ(m.anti_max, 57);
  EXPECT_EQ(m.padding, 58);
  EXPECT_STREQ(m.name, "mdn");
  EXPECT_STREQ(m.format, "mdf");
  EXPECT_STREQ(m.suffix, "mds");
  EXPECT_EQ(d.parameter.curr_hotbed_temp, 61);
  EXPECT_EQ(d.parameter.curr_nozzle_temp, 62);

  // Equal names do not mean equal types: update_desc is a number here and a text in
  // multi_color_box_version, and parent_id is a text here and a number in advance and the tools.
  auto const& v = d.version;
  EXPECT_EQ(v.id, 71);
  EXPECT_EQ(v.model_id, 72);
  EXPECT_EQ(v.firmware_size, 73);
  EXPECT_EQ(v.force_update, 74);
  EXPECT_EQ(v.update_desc, 75);
  EXPECT_EQ(v.time_cost, 76);
  EXPECT_EQ(v.create_date, 77);
  EXPECT_EQ(v.min_model_firmware_id, 78);
  EXPECT_STREQ(v.machine_version, "mv");
  EXPECT_STREQ(v.peripheral_version, "pv");
  EXPECT_STREQ(v.firmware_name, "fn");
  EXPECT_STREQ(v.firmware_version, "fv");
  EXPECT_STREQ(v.firmware_url, "fu");
  EXPECT_STREQ(v.parent_id, "pid");
  EXPECT_STREQ(v.not_support_function, "nsf");
  EXPECT_STREQ(v.img, "vimg");

  auto const& bv = d.multi_color_box_version;
  EXPECT_EQ(bv.need_update, 1);
  EXPECT_EQ(bv.force_update, 2);
  EXPECT_EQ(bv.time_cost, 3);
  EXPECT_EQ(bv.box_id, 4);
  EXPECT_STREQ(bv.update_desc, "bud");
  EXPECT_STREQ(bv.firmware_version, "bfv");
  EXPECT_STREQ(bv.target_version, "btv");
  EXPECT_STREQ(bv.img, "bimg");

  // The box nests two plain records and an array. loaded_slot is signed and can be -1, while
  // model_id and auto_feed beside it are unsigned.
  auto const& b = d.multi_color_box;
  EXPECT_EQ(b.id, 81);
  EXPECT_EQ(b.status, 82);
  EXPECT_EQ(b.model_id, 83u);
  EXPECT_EQ(b.auto_feed, 84u);
  EXPECT_EQ(b.loaded_slot, -1);
  EXPECT_EQ(b.temp, 86);
  EXPECT_EQ(b.curr_nozzle_temp, 87);
  EXPECT_EQ(b.target_nozzle_temp, 88);
  EXPECT_EQ(b.drying_status.status, 1u);
  EXPECT_EQ(b.drying_status.target_temp, 2u);
  EXPECT_EQ(b.drying_status.duration, 3u);
  EXPECT_EQ(b.drying_status.remain_time, 4u);
  EXPECT_EQ(b.feed_status.slot_index, 5);
  EXPECT_EQ(b.feed_status.type, 6);
  EXPECT_EQ(b.feed_status.current_status, 7);
  EXPECT_EQ(b.feed_status.padding, 8u);
  ASSERT_EQ(b.slots.count, 2u);
  EXPECT_EQ(b.slots.data[0].index, 1);
  EXPECT_EQ(b.slots.data[0].edit_status, 1u);
  EXPECT_EQ(b.slots.data[0].status, 3u);
  // The four numbers of a slot colour are packed into one word, the fourth in the top byte and the
  // first three below it in order: [255,0,0,128] gives 80 FF 00 00 in hexadecimal.
  EXPECT_EQ(word(b.slots.data[0].color), 0x80FF0000u);
  EXPECT_STREQ(b.slots.data[0].sku, "S1");
  EXPECT_STREQ(b.slots.data[0].type, "PLA");
  EXPECT_EQ(b.slots.data[1].index, 2);
  // Four different numbers fix the place of each byte: [1,2,3,4] gives 04 01 02 03. The first slot
  // could not show an exchange of its two zeros.
  EXPECT_EQ(word(b.slots.data[1].color), 0x04010203u);
  EXPECT_STREQ(b.slots.data[1].sku, "S2");
  EXPECT_STREQ(b.slots.data[1].type, "PETG");

  auto const& s = d.external_shelves;
  EXPECT_EQ(s.id, 91);
  EXPECT_EQ(s.padding, 92);
  EXPECT_STREQ(s.type, "shelf");
  // Unlike a slot colour, this one stays an array of integers, in the order and length of the
  // JSON.
  ASSERT_EQ(s.color.count, 3u);
  EXPECT_EQ(s.color.data[0], 255);
  EXPECT_EQ(s.color.data[1], 128);
  EXPECT_EQ(s.color.data[2], 0);

  ASSERT_EQ(d.type_function_ids.count, 2u);
  EXPECT_EQ(d.type_function_ids.data[0], 101);
  EXPECT_EQ(d.type_function_ids.data[1], 102);
  ASSERT_EQ(d.features.count, 1u);
  EXPECT_STREQ(d.features.data[0].name, "camera");
  // value is read from a JSON boolean. The integer members of the records tested below turn a
  // boolean into 0, so the two kinds of member are not interchangeable.
  EXPECT_TRUE(d.features.data[0].value);
  EXPECT_EQ(d.features.data[0].padding3, 1);
  EXPECT_EQ(d.features.data[0].padding2, 2);
  EXPECT_EQ(d.features.data[0].padding, 3);

  ASSERT_EQ(d.tools.count, 2u);
  auto const& tool = d.tools.data[0];
  EXPECT_EQ(tool.id, 111u);
  EXPECT_EQ(tool.typd_id, 112u);
  EXPECT_EQ(tool.model_id, 113u);
  EXPECT_EQ(tool.type_function_id, 114u);
  EXPECT_EQ(tool.parent_id, 115u);
  EXPECT_EQ(tool.function_type, 116u);
  EXPECT_STREQ(tool.function_name, "tfn");
  EXPECT_STREQ(tool.function_des, "tfd");
  EXPECT_STREQ(tool.item, "tit");
  EXPECT_STREQ(tool.icon_url, "tic");
  ASSERT_EQ(tool.param.count, 2u);
  // The second element is checked because it is right only if the whole inner array was copied,
  // not just its first record.
  EXPECT_STREQ(tool.param.data[1].name, "p2");
  EXPECT_STREQ(tool.param.data[1].help_url, "h2");
  EXPECT_STREQ(tool.param.data[1].title, "t2");
  EXPECT_STREQ(tool.param.data[1].des, "d2");
  EXPECT_EQ(d.tools.data[1].id, 121u);
  EXPECT_STREQ(d.tools.data[1].function_name, "second");
  // An empty list inside an array element gives count 0 and does not take over the two parameters
  // of the tool before it.
  EXPECT_EQ(d.tools.data[1].param.count, 0u);
}

// What a host sees for a missing, null or malformed "data": the record's own -1 starts hold
// only when "data" is there but not an object.
TEST(PrinterDetailRecord, DataMissingNullOrNotAnObject) {
  // The rows separate three outcomes. Without data, or with null, the members are 0. A text or an
  // array leaves the -1 values that the record starts with. An empty object is still an object, so
  // its keys count as missing and are set to 0 over those -1 values.
  struct Case {
    char const* text;
    int starts;     // the four -1 members and the box's loaded_slot
    // Stays 0 in all five rows, unlike loaded_slot: a fresh record has 0 here, and -1 appears only
    // when the member itself is present but not an object, as HostileMembers shows.
    int boxVersion; // multi_color_box_version.need_update
  } const cases[] = {
      {R"({"code":1})", 0, 0},
      {R"({"code":1,"data":null})", 0, 0},
      {R"({"code":1,"data":"text"})", -1, 0},
      {R"({"code":1,"data":[1,2]})", -1, 0},
      {R"({"code":1,"data":{}})", 0, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.text);
    LoadedReply<PrinterDetailResponse> const r(c.text);
    auto const& d = r.data();
    // Unusable data does not spoil the reply around it: the code is still read as 1.
    EXPECT_EQ(r.reply.code, 1);
    EXPECT_EQ(d.need_update, c.starts);
    EXPECT_EQ(d.nozzle_diameter, c.starts);
    EXPECT_EQ(d.is_read_quick_start_url, c.starts);
    EXPECT_EQ(d.max_box_num, c.starts);
    EXPECT_EQ(d.multi_color_box.loaded_slot, c.starts);
    EXPECT_EQ(d.multi_color_box_version.need_update, c.boxVersion);
    // These members start at zero or null, so they look the same in each row, whether or not the
    // record was read.
    EXPECT_EQ(d.id, 0);
    EXPECT_EQ(d.key, nullptr);
    EXPECT_EQ(d.tools.count, 0u);
    EXPECT_EQ(d.multi_color_box.slots.count, 0u);
  }
}

// One key is enough to make the others count as missing, which sets them to 0. A reader that
// skipped missing keys would leave -1 in need_update, max_box_num and loaded_slot, and a host
// would see other values than it does now.
TEST(PrinterDetailRecord, AnObjectWithOneKeyZeroesTheRest) {
  LoadedReply<PrinterDetailResponse> const r(R"({"code":1,"data":{"id":5}})");
  EXPECT_EQ(r.data().id, 5);
  EXPECT_EQ(r.data().need_update, 0);
  EXPECT_EQ(r.data().max_box_num, 0);
  EXPECT_EQ(r.data().multi_color_box.loaded_slot, 0);
  EXPECT_EQ(r.data().multi_color_box_version.need_update, 0);
}

// Each member gets a value of the wrong kind or shape, mixed with a few good ones that must still
// arrive. Most results are zero, null or an empty array; the exceptions are the two box records.
TEST(PrinterDetailRecord, HostileMembers) {
  char const text[] = R"({"code":1,"data":{"nozzle_diameter":0.4,"max_box_num":"8","rotate_deg":2.0,
      "padding":7,"temp_limit":250,"free_temp_limit":"",
      "base":"x","project":7,"advance":[1],"machine_data":3,"parameter":[],"version":[],
      "multi_color_box":"s","multi_color_box_version":[],
      "external_shelves":{"id":2,"color":"x"},"type_function_ids":[1,"a",3.5,4],
      "features":{"name":"f"},"tools":[3,{"id":7,"param":"x","function_name":5},
                                      {"id":-1,"typd_id":3.0,"type_id":9,"param":null}]}})";
  LoadedReply<PrinterDetailResponse> const r(text);
  auto const& d = r.data();
  // 0.4 is not cut or rounded, it is refused, and the text "8" is not parsed as a number. 2.0 has
  // no fraction and is accepted as 2.
  EXPECT_EQ(d.nozzle_diameter, 0);
  EXPECT_EQ(d.max_box_num, 0);
  EXPECT_EQ(d.rotate_deg, 2);
  EXPECT_EQ(d.padding, 7);
  EXPECT_EQ(d.temp_limit, nullptr);
  ASSERT_NE(d.free_temp_limit, nullptr);  // an empty text stays a text in the reply
  EXPECT_STREQ(d.free_temp_limit, "");
  EXPECT_EQ(d.base.print_count, 0u);
  EXPECT_EQ(d.project.task_id, 0u);
  EXPECT_EQ(d.advance.param.count, 0u);
  EXPECT_EQ(d.machine_data.res_x, 0);
  EXPECT_EQ(d.version.id, 0);
  // Present but not objects: the box records keep their reader's starts.
  EXPECT_EQ(d.multi_color_box.loaded_slot, -1);
  EXPECT_EQ(d.multi_color_box_version.need_update, -1);
  // The unusable colour costs only itself: the id beside it is kept, and the missing type is null.
  EXPECT_EQ(d.external_shelves.id, 2);
  EXPECT_EQ(d.external_shelves.type, nullptr);
  EXPECT_EQ(d.external_shelves.color.count, 0u);
  // All four places stay. "a" and 3.5 become 0, and the 4 is still found at index 3.
  ASSERT_EQ(d.type_function_ids.count, 4u);
  EXPECT_EQ(d.type_function_ids.data[0], 1);
  EXPECT_EQ(d.type_function_ids.data[1], 0);
  EXPECT_EQ(d.type_function_ids.data[2], 0);
  EXPECT_EQ(d.type_function_ids.data[3], 4);
  EXPECT_EQ(d.features.count, 0u);
  ASSERT_EQ(d.tools.count, 3u);
  // The bare number 3 in the tools array becomes a tool of zeros and nulls, so the tool with id 7
  // stays at index 1.
  EXPECT_EQ(d.tools.data[0].id, 0u);
  EXPECT_EQ(d.tools.data[0].function_name, nullptr);
  EXPECT_EQ(d.tools.data[1].id, 7u);
  EXPECT_EQ(d.tools.data[1].param.count, 0u);
  EXPECT_EQ(d.tools.data[1].function_name, nullptr);
  // -1 gives 0 in the unsigned id and does not wrap to 4294967295.
  EXPECT_EQ(d.tools.data[2].id, 0u);
  // The key is spelled typd_id. The 9 under "type_id" in the same object must not end up here.
  EXPECT_EQ(d.tools.data[2].typd_id, 3u);
  EXPECT_EQ(d.tools.data[2].param.count, 0u);

  // The host's copy of the same reply: an empty text becomes null there.
  Detail const copy(text);
  EXPECT_EQ(copy[0].free_temp_limit, nullptr);
  // The copy keeps the zeroed first tool too, so its indexes match those of the reply.
  EXPECT_EQ(copy[0].tools.count, 3u);
}

// Covers nested records that are null, empty or only partly good. A bad member does not stop its
// neighbours: print_count is read after the refused create_time, and the version id after a text
// given for the number update_desc.
TEST(PrinterDetailRecord, MemberRecordsMissingOrNull) {
  LoadedReply<PrinterDetailResponse> const r(R"({"code":1,"data":{"multi_color_box":null,
      "project":{},"base":{"create_time":-1,"print_count":4294967295},
      "version":{"update_desc":"text","id":3},
      "multi_color_box_version":{"img":5,"box_id":2}}})");
  auto const& d = r.data();
  // Null is treated like a missing key and gives 0. The text given for the same member in
  // HostileMembers gives -1.
  EXPECT_EQ(d.multi_color_box.loaded_slot, 0);
  EXPECT_EQ(d.project.name, nullptr);
  EXPECT_EQ(d.base.create_time, 0u);
  EXPECT_EQ(d.base.print_count, 4294967295u);
  EXPECT_EQ(d.version.update_desc, 0);
  EXPECT_EQ(d.version.id, 3);
  EXPECT_EQ(d.multi_color_box_version.img, nullptr);
  EXPECT_EQ(d.multi_color_box_version.box_id, 2);
  EXPECT_EQ(d.multi_color_box_version.need_update, 0);  // its key is missing
}

// The three rows go through the edges of the unsigned members. 4294967295 is the last value that
// fits; 4294967296 and -1 are out of range and give 0. 50.0 is taken as 50 and 50.5 as 0. A
// boolean is not a number, so pause is 0 for true as well as for false, and only the number 1 sets
// it.
TEST(PrinterDetailRecord, CurrentTaskConversions) {
  struct Case {
    char const* project;
    std::uint32_t progress;
    std::uint32_t task_id;
    std::uint32_t pause;
  } const cases[] = {
      {R"({"progress":50,"task_id":4294967295,"pause":1})", 50, 4294967295u, 1},
      {R"({"progress":50.5,"task_id":-1,"pause":true})", 0, 0, 0},
      {R"({"progress":50.0,"task_id":4294967296,"pause":false})", 50, 0, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.project);
    std::string const text = std::string(R"({"code":1,"data":{"project":)") + c.project + "}}";
    LoadedReply<PrinterDetailResponse> const r(text);
    EXPECT_EQ(r.data().project.progress, c.progress);
    EXPECT_EQ(r.data().project.task_id, c.task_id);
    EXPECT_EQ(r.data().project.pause, c.pause);
  }
}

// A record that was not read from a reply has null pointers and empty arrays. Copying it has to
// cope with these and leave the numbers alone, so the -1 values are still there afterwards.
TEST(PrinterDetailRecord, CopyOfAFreshRecordKeepsItsStarts) {
  PrinterDetailResponse fresh{};
  EXPECT_EQ(fresh.multi_color_box_version.need_update, 0);
  cloudCopyPrinterDetailResponse(&fresh);
  EXPECT_EQ(fresh.need_update, -1);
  EXPECT_EQ(fresh.multi_color_box.loaded_slot, -1);
  // There is little or nothing to free here, and the release still has to end with null array
  // pointers.
  cloudFreePrinterDetailResponse(&fresh);
  EXPECT_EQ(fresh.tools.data, nullptr);
  EXPECT_EQ(fresh.multi_color_box.slots.data, nullptr);
}
