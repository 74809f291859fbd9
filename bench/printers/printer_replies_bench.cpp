// The two largest printer replies as the reply handler decodes them: a list of 100 full
// printers and one full printer detail, read and released, against the bare
// boost::json::parse of the same bytes. Logging off. The figures that matter are the ratios
// within one run.
// The arena baseline parses the same bytes as the reader does (bench/reflection/parse_baselines.h).

#include <skyrest/detail/records/printer_detail.h>
#include <skyrest/detail/records/printer_list.h>

#include "bench/reflection/parse_baselines.h"
#include "bench/reflection/reply_decode.h"

#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

// Builds one element of the list reply. The adjacent raw literals join into a single format string
// at compile time, so the JSON has no line breaks. Braces that belong to the JSON are doubled,
// since fmt reads a single one as a placeholder; a new nested object needs the same.
std::string printerEntry(int i) {
  // Argument 0 is the index and appears in several fields, so entries differ in id, name, nonce,
  // key and image URL. Argument 1 is the index modulo 256, printed as two hex digits to keep the
  // last part of machine_mac one byte wide: index 10 gives 0a, index 99 gives 63, and 256 would
  // start again at 00.
  return fmt::format(
      R"({{"id":{0},"user_id":1234,"device_status":1,"ready_status":1,"is_printing":0,"status":1,)"
      R"("create_time":1700000000,"delete_time":0,"machine_type":2,"video_taskid":77,)"
      R"("last_update_time":1700000000123,"name":"Printer number {0}","nonce":"nonce-{0}-abcdef",)"
      R"("key":"key-{0}-0123456789abcdef","model":"Model X","img":"https://img.example/p/{0}.png",)"
      R"("description":"a printer in the farm","type":"fdm","reason":"","msg":"idle",)"
      R"("material_used":"1234.5","print_totaltime":"98765","machine_mac":"aa:bb:cc:dd:ee:{1:02x}",)"
      R"("material_type":"PLA","label_name":"farm-a","compensation_layers":"3",)"
      R"("dual_platform_mode_enable":"0","type_function_ids":[1,2,3,4,5,6],)"
      R"("color":[[255,128,0],[0,128,255,255],[10,20,30]],)"
      R"("features":[{{"name":"camera","value":true,"padding3":0,"padding2":0,"padding":0}},)"
      R"({{"name":"lidar","value":false,"padding3":0,"padding2":0,"padding":0}}],)"
      R"("machine_data":{{"pixel":0.05,"res_x":2560,"res_y":1440,"size_x":120.5,"size_y":68.0,)"
      R"("size_z":165.5,"anti_max":8,"panding":0,"suffix":".gcode","format":"gcode","name":"X"}},)"
      R"("parameter":{{"curr_hotbed_temp":60,"curr_nozzle_temp":210}},)"
      R"("version":{{"need_update":0,"time_cost":30,"force_update":0,"panding":0,)"
      R"("firmware_version":"1.2.3","update_desc":"fixes","target_version":"1.2.4"}}}})",
      i, i % 256);
}

// Wraps count entries in the reply envelope. A count of 0 gives an empty data array, which is
// still valid JSON.
std::string printerList(int count) {
  std::string text = R"({"code":1,"msg":"success","data":[)";
  for (int i = 0; i < count; ++i) {
    // The comma goes before every entry but the first, so none trails after the last one, which
    // strict JSON would reject.
    if (i) text += ',';
    text += printerEntry(i);
  }
  return text + "]}";
}

// Builds one tool record with two nested param records. The detail reply uses it both for the
// elements of its tools array and for the single advance object, so a change here alters nine
// places in that reply.
std::string tool(int i) {
  return fmt::format(
      R"({{"id":{0},"typd_id":2,"model_id":3,"type_function_id":4,"parent_id":0,"function_type":1,)"
      R"("function_name":"tool {0}","function_des":"what tool {0} does","item":"item","icon_url":"https://i/{0}",)"
      R"("param":[{{"name":"speed","help_url":"https://h/1","title":"Speed","des":"mm/s"}},)"
      R"({{"name":"temp","help_url":"https://h/2","title":"Temperature","des":"C"}}]}})",
      i);
}

// Assembles the detail reply from fixed text and three generated parts: the tools, the colour box
// slots and the advance record. Some names carry different JSON types in different objects:
// update_desc is a number in version but text in multi_color_box_version, and parent_id is a
// number in a tool but text in version. Copying one block over another therefore changes what the
// decoder is given.
std::string printerDetail() {
  std::string tools;
  // Adding the separator to the std::string that tool returns makes the right-hand side a string;
  // the first pass adds an empty one. The ids run from 0 to 7.
  for (int i = 0; i < 8; ++i) tools += (i ? "," : "") + tool(i);
  std::string slots;
  // The first placeholder takes the separator, the rest are filled in order. For i = 2 the text
  // starts with a comma, then has index 2, colour [255,80,0] and SKU-2. The green value peaks at 3
  // * 40 = 120, within a byte.
  for (int i = 0; i < 4; ++i)
    slots += fmt::format(R"({}{{"index":{},"edit_status":1,"status":2,"color":[255,{},0],"sku":"SKU-{}","type":"PLA"}})",
                         i ? "," : "", i, i * 40, i);
  // These literals do not pass through fmt, so their braces are single. Adjacent literals join
  // first and the plus signs then splice in the generated parts. The text after each part closes
  // what was open before it: after slots the array and the colour box, after tools the array, data
  // and the whole reply.
  return R"({"code":1,"msg":"success","data":{"id":42,"machine_type":2,"device_status":1,"is_printing":1,)"
         R"("need_update":0,"nozzle_diameter":1,"is_read_quick_start_url":1,"max_box_num":4,"rotate_deg":90,)"
         R"("padding":0,"key":"key-0123456789abcdef","img":"https://img/p.png","name":"Printer 42","model":"Model X",)"
         R"("help_url":"https://help","releasefilm_url":"https://film","quick_start_url":"https://quick",)"
         R"("maintenance_manual_url":"https://manual","temp_limit":"260","free_temp_limit":"280",)"
         R"("base":{"print_count":120,"create_time":1700000000,"print_totaltime":"98765","material_type":"PLA",)"
         R"("material_used":"1234.5","description":"farm printer","firmware_version":"1.2.3","machine_mac":"aa:bb"},)"
         R"("project":{"remain_time":3600,"curr_layer":120,"total_layers":400,"progress":30,"print_status":1,)"
         R"("pause":0,"project_type":1,"slice_status":2,"task_id":998877,"estimate":7200,"padding":0,)"
         R"("dual_platform_mode_enable":0,"supplies_usage":12.5,"print_time":3600.5,"on_time":100.25,)"
         R"("estimate_supplies_usage":40.75,"img":"https://img/t.png","name":"benchy.gcode","material_unit":"g",)"
         R"("compensation_layers":"3"},)"
         R"("advance":)" + tool(100) + "," +
         R"("machine_data":{"pixel":50,"res_x":2560,"res_y":1440,"size_x":220,"size_y":220,"size_z":250,)"
         R"("anti_max":8,"padding":0,"name":"X","format":"gcode","suffix":".gcode"},)"
         R"("parameter":{"curr_hotbed_temp":60,"curr_nozzle_temp":210},)"
         R"("version":{"id":5,"model_id":6,"firmware_size":1048576,"force_update":0,"update_desc":0,"time_cost":30,)"
         R"("create_date":1700000000,"min_model_firmware_id":1,"machine_version":"mv1","peripheral_version":"pv1",)"
         R"("firmware_name":"fw.bin","firmware_version":"1.2.4","firmware_url":"https://fw/1.2.4",)"
         R"("parent_id":"0","not_support_function":"","img":"https://img/v.png"},)"
         R"("multi_color_box_version":{"need_update":0,"force_update":0,"time_cost":10,"box_id":1,)"
         R"("update_desc":"box fixes","firmware_version":"0.9","target_version":"1.0","img":"https://img/b.png"},)"
         R"("multi_color_box":{"id":1,"status":1,"model_id":2,"auto_feed":1,"loaded_slot":2,"temp":40,)"
         R"("curr_nozzle_temp":210,"target_nozzle_temp":220,)"
         R"("drying_status":{"status":1,"target_temp":55,"duration":120,"remain_time":60},)"
         R"("feed_status":{"slot_index":2,"type":1,"current_status":3,"padding":0},"slots":[)" + slots + "]}," +
         R"("external_shelves":{"id":1,"padding":0,"type":"PETG","color":[255,128,0]},)"
         R"("type_function_ids":[1,2,3,4,5,6,7,8],)"
         R"("features":[{"name":"camera","value":true,"padding3":0,"padding2":0,"padding":0},)"
         R"({"name":"lidar","value":false,"padding3":0,"padding2":0,"padding":0}],)"
         R"("tools":[)" + tools + "]}}";
}

using decodebench::bareParse;
using decodebench::decodeAndRelease;
using decodebench::parseInArena;

// The template argument has to match the shape of data in the reply: a vector for the array here,
// a single record for the object in the detail case. The text is built before the helper is
// entered, so composing it is not part of the decoding loop.
void BM_PrinterListDecode(benchmark::State& state) {
  decodeAndRelease<std::vector<PrinterResponse>>(state, printerList(100));
}
// Calls the same builder with the same count as the decode case. The builder uses nothing but its
// argument, so the bytes are identical, which the ratio depends on; change the 100 in all three
// functions together.
void BM_PrinterListParseBaseline(benchmark::State& state) { bareParse(state, printerList(100)); }
void BM_PrinterListArenaParseBaseline(benchmark::State& state) { parseInArena(state, printerList(100)); }
void BM_PrinterDetailDecode(benchmark::State& state) { decodeAndRelease<PrinterDetailResponse>(state, printerDetail()); }
void BM_PrinterDetailParseBaseline(benchmark::State& state) { bareParse(state, printerDetail()); }
void BM_PrinterDetailArenaParseBaseline(benchmark::State& state) { parseInArena(state, printerDetail()); }

}  // namespace

// Benchmarks run in the order of registration, so each decode is followed at once by its own two
// baselines and the three figures can be read side by side.
BENCHMARK(BM_PrinterListDecode);
BENCHMARK(BM_PrinterListParseBaseline);
BENCHMARK(BM_PrinterListArenaParseBaseline);
BENCHMARK(BM_PrinterDetailDecode);
BENCHMARK(BM_PrinterDetailParseBaseline);
BENCHMARK(BM_PrinterDetailArenaParseBaseline);
BENCHMARK_MAIN();
