// Reading the printer list and the host's copies of its entries.
#include "host_copy.h"

#include <skyrest/detail/records/printer_list.h>

#include <gtest/gtest.h>

#include <string>

using printertest::HostCopy;
using printertest::word;
using Printers = std::vector<PrinterResponse>;
using velmorin::logger::level_enum;
using velmorin::logger::testing::scoped_capture;

namespace {

// Checks how a reply's printer list becomes PrinterResponse entries and what survives in the
// host's copies. Tests that build a HostCopy parse, copy and release the reply inside its
// constructor, so their checks read copied memory; tests that build a LoadedReply read the entries
// while the reply is alive. The last test runs the copy and free functions directly on a zeroed
// record. This text feeds the first test and gives the top-level numbers 11 to 20 to one member
// each, so a swapped pair shows. last_update_time is above 4294967295, so a 32-bit member could
// not hold it.
char const kFullList[] = R"({"code":1,"msg":"ok","data":[{"id":11,"user_id":12,"device_status":13,
    "ready_status":14,"is_printing":15,"status":16,"create_time":17,"delete_time":18,"machine_type":19,
    "video_taskid":20,"last_update_time":5000000000,"name":"Printer A","nonce":"n-1","key":"k-1",
    "model":"M1","img":"i.png","description":"desc","type":"fdm","reason":"why","msg":"note",
    "material_used":"12.5","print_totaltime":"120","machine_mac":"aa:bb","material_type":"PLA",
    "label_name":"lab","compensation_layers":"3","dual_platform_mode_enable":"on",
    "type_function_ids":[1,2,3],"color":[[255,128,0],[1,2,3,4]],
    "features":[{"name":"camera","value":true,"padding3":-3,"padding2":-300,"padding":7},
                {"name":"lidar","value":false,"padding3":127,"padding2":-32768,"padding":-1}],
    "machine_data":{"pixel":0.05,"res_x":2560,"res_y":1440,"size_x":120.5,"size_y":68,"size_z":165.5,
                    "anti_max":8,"panding":9,"suffix":".ctb","format":"ctb","name":"md"},
    "parameter":{"curr_hotbed_temp":60,"curr_nozzle_temp":210},
    "version":{"need_update":1,"time_cost":30,"force_update":2,"panding":4,"firmware_version":"1.0",
               "update_desc":"fix","target_version":"1.1"}}]})";

}  // namespace

TEST(PrinterListRecord, EveryMemberReachesTheHostCopy) {
  HostCopy<Printers> const list(kFullList);
  ASSERT_EQ(list.size(), 1u);
  auto const& p = list[0];
  EXPECT_EQ(p.id, 11);
  EXPECT_EQ(p.user_id, 12);
  EXPECT_EQ(p.device_status, 13);
  EXPECT_EQ(p.ready_status, 14);
  EXPECT_EQ(p.is_printing, 15);
  EXPECT_EQ(p.status, 16);
  EXPECT_EQ(p.create_time, 17);
  EXPECT_EQ(p.delete_time, 18);
  EXPECT_EQ(p.machine_type, 19);
  EXPECT_EQ(p.video_taskid, 20);
  EXPECT_EQ(p.last_update_time, 5000000000);
  EXPECT_STREQ(p.name, "Printer A");
  EXPECT_STREQ(p.nonce, "n-1");
  EXPECT_STREQ(p.key, "k-1");
  EXPECT_STREQ(p.model, "M1");
  EXPECT_STREQ(p.img, "i.png");
  EXPECT_STREQ(p.description, "desc");
  EXPECT_STREQ(p.type, "fdm");
  EXPECT_STREQ(p.reason, "why");
  EXPECT_STREQ(p.msg, "note");
  EXPECT_STREQ(p.material_used, "12.5");
  EXPECT_STREQ(p.print_totaltime, "120");
  EXPECT_STREQ(p.machine_mac, "aa:bb");
  EXPECT_STREQ(p.material_type, "PLA");
  EXPECT_STREQ(p.label_name, "lab");
  EXPECT_STREQ(p.compensation_layers, "3");
  EXPECT_STREQ(p.dual_platform_mode_enable, "on");
  // List counts are asserted rather than expected, because the element reads after them would run
  // past a shorter list.
  ASSERT_EQ(p.type_function_ids.count, 3u);
  EXPECT_EQ(p.type_function_ids.data[0], 1);
  EXPECT_EQ(p.type_function_ids.data[2], 3);
  ASSERT_EQ(p.color.count, 2u);
  // Only the low 24 bits are compared, since this colour came with three items: 255, 128, 0 become
  // FF, 80, 00 from high to low. The top byte is left open.
  EXPECT_EQ(word(p.color.data[0]) & 0xFFFFFFu, 0xFF8000u);
  // A fourth item lands in the top byte: 1, 2, 3, 4 gives 04 on top and 01, 02, 03 below it.
  EXPECT_EQ(word(p.color.data[1]), 0x04010203u);
  ASSERT_EQ(p.features.count, 2u);
  EXPECT_STREQ(p.features.data[0].name, "camera");
  EXPECT_TRUE(p.features.data[0].value);
  EXPECT_EQ(p.features.data[0].padding3, -3);
  EXPECT_EQ(p.features.data[0].padding2, -300);
  EXPECT_EQ(p.features.data[0].padding, 7);
  EXPECT_STREQ(p.features.data[1].name, "lidar");
  EXPECT_FALSE(p.features.data[1].value);
  // 127 is the top of the signed 8-bit range and -32768 the bottom of the signed 16-bit range, so
  // both limits must pass unchanged.
  EXPECT_EQ(p.features.data[1].padding3, 127);
  EXPECT_EQ(p.features.data[1].padding2, -32768);
  EXPECT_EQ(p.features.data[1].padding, -1);
  auto const& m = p.machine_data;
  EXPECT_FLOAT_EQ(m.pixel, 0.05f);
  EXPECT_EQ(m.res_x, 2560);
  EXPECT_EQ(m.res_y, 1440);
  EXPECT_FLOAT_EQ(m.size_x, 120.5f);
  EXPECT_FLOAT_EQ(m.size_y, 68.0f);
  EXPECT_FLOAT_EQ(m.size_z, 165.5f);
  EXPECT_EQ(m.anti_max, 8);
  EXPECT_EQ(m.panding, 9);
  EXPECT_STREQ(m.suffix, ".ctb");
  EXPECT_STREQ(m.format, "ctb");
  EXPECT_STREQ(m.name, "md");
  EXPECT_EQ(p.parameter.curr_hotbed_temp, 60);
  EXPECT_EQ(p.parameter.curr_nozzle_temp, 210);
  auto const& v = p.version;
  EXPECT_EQ(v.need_update, 1);
  EXPECT_EQ(v.time_cost, 30);
  EXPECT_EQ(v.force_update, 2);
  EXPECT_EQ(v.panding, 4);
  EXPECT_STREQ(v.firmware_version, "1.0");
  EXPECT_STREQ(v.update_desc, "fix");
  EXPECT_STREQ(v.target_version, "1.1");
}

// Missing, null, empty, object and text data leave the code readable and the list empty. In
// particular, a lone object is not taken for a list of one.
TEST(PrinterListRecord, DataOfOtherShapesGivesNoEntries) {
  for (char const* text : {R"({"code":1})", R"({"code":1,"data":null})", R"({"code":1,"data":[]})",
                           R"({"code":1,"data":{"id":1}})", R"({"code":1,"data":"x"})"}) {
    LoadedReply<Printers> const r(text);
    EXPECT_EQ(r.reply.code, 1) << text;
    EXPECT_TRUE(r.data().empty()) << text;
  }
}

// Every item makes one entry, in order: items that are not objects give all-zero entries.
TEST(PrinterListRecord, ItemsThatAreNotObjectsStillCount) {
  // Only the first and third items are objects, yet four entries are expected, so positions in the
  // reply and in the list stay the same. Entry 0 also shows that a key left out of an object reads
  // as null.
  LoadedReply<Printers> const r(R"({"code":1,"data":[{"id":3},5,{"name":"A"},null]})");
  ASSERT_EQ(r.data().size(), 4u);
  EXPECT_EQ(r.data()[0].id, 3);
  EXPECT_EQ(r.data()[0].name, nullptr);
  EXPECT_EQ(r.data()[1].id, 0);
  EXPECT_EQ(r.data()[1].features.count, 0u);
  EXPECT_EQ(r.data()[2].id, 0);
  EXPECT_STREQ(r.data()[2].name, "A");
  EXPECT_EQ(r.data()[3].name, nullptr);
}

// A member of the wrong type or range costs only that member: it reads 0, false or null while its
// neighbours and the rest of the entry are still read.
TEST(PrinterListRecord, HostileMembers) {
  char const text[] = R"({"code":1,"data":[{"id":2147483648,"user_id":1.5,"status":7.0,
      "last_update_time":1.5,"name":12,"print_totaltime":120,"compensation_layers":"4",
      "type_function_ids":[1,"a",3.5,4],"color":[[255,0],"x",[1,2,3],[1,"2",3],[300,-1,0,0]],
      "features":[7,{"name":"f","value":"yes","padding3":128,"padding2":-32768}],
      "machine_data":[1],"parameter":"hot","version":null},
      {"color":"red","features":{},"type_function_ids":5,
       "machine_data":{"padding":3,"pixel":"x"},"version":{"padding":4,"panding":5}}]})";
  // The capture has to exist before the HostCopy, because the parsing that logs the refusals
  // happens in that constructor.
  scoped_capture capture(level_enum::warn);
  HostCopy<Printers> const list(text);
  ASSERT_EQ(list.size(), 2u);
  auto const& p = list[0];
  // 2147483648 is one above the largest signed 32-bit value and is refused instead of wrapping to
  // a negative id. Of the fractions, 1.5 is refused but 7.0 is accepted as 7.
  EXPECT_EQ(p.id, 0);
  EXPECT_EQ(p.user_id, 0);
  EXPECT_EQ(p.status, 7);
  EXPECT_EQ(p.last_update_time, 0);
  EXPECT_EQ(p.name, nullptr);
  EXPECT_EQ(p.print_totaltime, nullptr);  // a number under a text key is refused
  EXPECT_STREQ(p.compensation_layers, "4");
  // Refused items keep their place as 0, so [1,"a",3.5,4] still has four elements and the 4 stays
  // at index 3.
  ASSERT_EQ(p.type_function_ids.count, 4u);
  EXPECT_EQ(p.type_function_ids.data[1], 0);
  EXPECT_EQ(p.type_function_ids.data[2], 0);
  EXPECT_EQ(p.type_function_ids.data[3], 4);
  // Refused colours read 0, in the reply and in the host's copy alike, never leftover memory.
  ASSERT_EQ(p.color.count, 5u);
  // Two items are too few for a colour, and one text item among three refuses the whole colour, as
  // with [1,"2",3] at index 3.
  EXPECT_EQ(word(p.color.data[0]), 0u);
  EXPECT_EQ(word(p.color.data[1]), 0u);
  EXPECT_EQ(word(p.color.data[2]) & 0xFFFFFFu, 0x010203u);
  EXPECT_EQ(word(p.color.data[3]), 0u);
  // 300 is 0x12C and leaves 2C, -1 leaves FF, and the two zeros fill the low byte and the top
  // byte.
  EXPECT_EQ(word(p.color.data[4]), 0x002CFF00u);  // only the low 8 bits of each item
  ASSERT_EQ(p.features.count, 2u);
  // The item 7 is not an object, but it still takes the first place in the list, so the real
  // feature is at index 1.
  EXPECT_EQ(p.features.data[0].name, nullptr);
  EXPECT_STREQ(p.features.data[1].name, "f");
  EXPECT_FALSE(p.features.data[1].value);
  // 128 is one past the signed 8-bit limit and reads 0, not -128.
  EXPECT_EQ(p.features.data[1].padding3, 0);
  EXPECT_EQ(p.features.data[1].padding2, -32768);
  // An array, a text and a null in place of the three nested records leave them zeroed, so their
  // text members are null.
  EXPECT_EQ(p.machine_data.res_x, 0);
  EXPECT_EQ(p.machine_data.name, nullptr);
  EXPECT_EQ(p.parameter.curr_nozzle_temp, 0);
  EXPECT_EQ(p.version.firmware_version, nullptr);
  auto const& q = list[1];
  EXPECT_EQ(q.color.count, 0u);
  EXPECT_EQ(q.features.count, 0u);
  EXPECT_EQ(q.type_function_ids.count, 0u);
  EXPECT_EQ(q.machine_data.panding, 0);  // "padding" is not this record's key
  EXPECT_FLOAT_EQ(q.machine_data.pixel, 0.0f);
  EXPECT_EQ(q.version.panding, 5);
  // Only the presence of a record at warn level or above is checked, not its wording or how many
  // there are.
  EXPECT_FALSE(capture.records().empty());
}

// The copy must accept null texts and empty lists without making anything up, and the free must
// then accept the result.
TEST(PrinterListRecord, CopyOfAnEmptyEntryOwnsNothing) {
  PrinterResponse empty{};
  cloudCopyPrinterResponse(&empty);
  EXPECT_EQ(empty.color.count, 0u);
  EXPECT_EQ(empty.name, nullptr);
  cloudFreePrinterResponse(&empty);
  EXPECT_EQ(empty.features.data, nullptr);
}
