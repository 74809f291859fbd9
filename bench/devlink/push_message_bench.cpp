// PushMessage of typical printer reports with a handler that does nothing, against the bare
// nlohmann::json::parse of the same bytes in the same run. The ratio of the two is the figure.
#include <devlink/devlink.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

// The report a printer sends every few seconds while it prints.
std::string const kProgressReport = R"({"type":"print","action":"start","msgid":"5f1c2a9e-8d3b-4c6e-9a71-0b2d4e6f8a10",
"timestamp":1735300000123,"code":200,"msg":"ok","state":"preheating","data":{"taskid":"1734567890123456",
"remain_time":3120,"progress":42,"anti_count":0,"print_time":2260,"curr_layer":118,"total_layers":287,
"supplies_usage":12.75,"z_thick":0.2,"model_hight":57.4,"localtask":"local-20241227-0815","filename":"benchy_pla_0.2mm.gcode",
"settings":{"on_time":2.5,"off_time":0.5,"bottom_time":30,"z_up_height":6,"z_up_speed":3,"z_down_speed":3,"bottom_layers":6},
"settings_adv":{"z_up_height_b0":5,"z_up_speed_b0":2,"z_down_speed_b0":2,"z_up_height_b1":6,"z_up_speed_b1":3,
"z_down_speed_b1":3,"z_up_height_n0":5,"z_up_speed_n0":4,"z_down_speed_n0":4,"z_up_height_n1":6,"z_up_speed_n1":4,
"z_down_speed_n1":4,"trans_layers":10}}})";

// A multi-colour box state: nested arrays of records and colours.
std::string const kBoxReport = R"({"type":"multiColorBox","action":"getInfo","msgid":"a1","timestamp":1735300000456,
"code":200,"msg":"ok","state":"success","data":{"taskid":"1734567890123456","loaded_slot":2,"id":0,"multi_color_box":[
{"id":0,"status":1,"model_id":3,"auto_feed":1,"loaded_slot":2,"temp":28,"curr_nozzle_temp":215,"target_nozzle_temp":220,
"task_id":"1734567890123456","drying_status":{"status":0,"target_temp":0,"duration":0,"remain_time":0},
"feed_status":{"slot_index":2,"type":1,"current_status":3},"slots":[
{"index":0,"edit_status":0,"status":1,"color":[255,255,255],"icon_type":0,"color_group":[[255,255,255,255]],"sku":"PLA-W","type":"PLA"},
{"index":1,"edit_status":0,"status":1,"color":[0,0,0],"icon_type":0,"color_group":[[0,0,0,255]],"sku":"PLA-B","type":"PLA"},
{"index":2,"edit_status":1,"status":2,"color":[200,30,30],"icon_type":1,"color_group":[[200,30,30,255],[30,30,200,255]],"sku":"PETG-R","type":"PETG"},
{"index":3,"edit_status":0,"status":0,"color":[0,0,0],"icon_type":0,"color_group":[],"sku":"","type":""}]}]}})";

// Overrides nothing, so a delivered report ends in whatever the base class does by default and no
// benchmark code adds to the figure. It compiles as an object only while the base class leaves no
// method pure virtual.
class NoOpHandler : public devlink::DevLinkHandler {};

// Measures PushMessage alone: the router is made before the timed loop and destroyed after it, so
// neither cost reaches the figure. One router takes the same report again and again, so state it
// builds up on the first message is spread over the whole run.
void push_message(benchmark::State& state, std::string const& report) {
  // Declared before the router and destroyed after DestroyMachineInstance, so the pointer handed
  // to the router stays valid for the router's whole life.
  NoOpHandler handler;
  MachineMqttProtocol* router = CreateMachineInstance(1, &handler);
  auto const length = static_cast<std::uint32_t>(report.size());
  for (auto _ : state) {
    bool const delivered = PushMessage(router, "velmorin/velmorinCloud/v1/printer/public/K1/dev1/report",
                                       report.data(), length);
    benchmark::DoNotOptimize(delivered);
    // Marks the run as an error, because a report turned away early would otherwise show up as a
    // very fast delivery.
    if (!delivered) state.SkipWithError("report not delivered");
  }
  DestroyMachineInstance(router);
  // The iteration count is widened first, so the product is computed in 64 bits and cannot wrap at
  // the 32 bits of length.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * length);
}

// The floor for push_message: it builds the complete JSON value and, since value is local to the
// loop body, also frees it within the timed iteration.
void bare_parse(benchmark::State& state, std::string const& report) {
  for (auto _ : state) {
    // Parses straight from the string's own buffer, without a copy. Malformed text would throw
    // here and end the program, so an edited report must remain valid JSON.
    auto value = nlohmann::json::parse(report.data(), report.data() + report.size());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(report.size()));
}

void BM_BareParse_Progress(benchmark::State& state) { bare_parse(state, kProgressReport); }
void BM_PushMessage_Progress(benchmark::State& state) { push_message(state, kProgressReport); }
void BM_BareParse_Boxes(benchmark::State& state) { bare_parse(state, kBoxReport); }
void BM_PushMessage_Boxes(benchmark::State& state) { push_message(state, kBoxReport); }

}  // namespace

// Each baseline is registered just before its counterpart, so the pair stands together in the
// output. Both count the same bytes, so the rates compare directly: 200 MB/s bare against 100 MB/s
// pushed means PushMessage takes twice as long as the parse.
BENCHMARK(BM_BareParse_Progress);
BENCHMARK(BM_PushMessage_Progress);
BENCHMARK(BM_BareParse_Boxes);
BENCHMARK(BM_PushMessage_Boxes);

BENCHMARK_MAIN();
