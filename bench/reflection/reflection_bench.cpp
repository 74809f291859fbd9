// load_from_json of a list reply of 100 records (about 20 members each: numbers, texts, one
// nested record, one array) against the bare boost::json::parse of the same bytes, logging off.
// The figure that matters is the ratio of the two, measured in the same run.
// The arena baseline parses the same bytes as the reader does (bench/reflection/parse_baselines.h).

#include <reflection/reflection.h>
#include <skyrest/detail/records/envelope.h>
#include <tracekit/capture.h>

#include "bench/reflection/parse_baselines.h"

#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <fmt/format.h>

#include <string>
#include <vector>

namespace bench {

struct Machine {
  char* name;
  char* format;
  char* suffix;
};
VL_JSON_RECORD(Machine, name, format, suffix)

struct Printer {
  char* id;
  char* name;
  char* model;
  char* key;
  char* img;
  char* description;
  char* firmware;
  char* mac;
  int status;
  int type;
  unsigned int print_count;
  long total_time;
  unsigned long created;
  double material_used;
  float progress;
  short layer;
  int error_code;
  unsigned int online;
  Machine machine_data;
  vl::json::ArrayWrapper<int> type_function_ids;
};
VL_JSON_RECORD(Printer, id, name, model, key, img, description, firmware, mac, status, type,
               print_count, total_time, created, material_used, progress, layer, error_code,
               online, machine_data, type_function_ids)

std::string list_reply(int records) {
  std::string text = R"({"code":1,"msg":"success","pageData":{"page":1,"page_count":1,"total":100},"data":[)";
  for (int i = 0; i < records; ++i) {
    if (i) text += ',';
    text += fmt::format(
        R"({{"id":"{0:08x}-4c1d-9a7e-{0:012x}","name":"Printer number {0}","model":"VX-{1}",)"
        R"("key":"k{0:016x}","img":"https://img.example.invalid/printers/{0}.png",)"
        R"("description":"A printer in the workshop, shelf {1}","firmware":"2.{1}.{0}",)"
        R"("mac":"00:1a:2b:3c:{1:02x}:{0:02x}","status":{1},"type":1,"print_count":{2},)"
        R"("total_time":{3},"created":{4},"material_used":{5},"progress":0.{1}5,"layer":{1},)"
        R"("error_code":0,"online":1,"machine_data":{{"name":"VX","format":"gcode","suffix":".gcode"}},)"
        R"("type_function_ids":[1,2,3,5,8,13]}})",
        i, i % 10, i * 17, i * 3600L, 1700000000000L + i, i * 1.25);
  }
  text += "]}";
  return text;
}

std::string const& reply() {
  static std::string const text = list_reply(100);
  return text;
}

void BM_BareParse(benchmark::State& state) {
  velmorin::logger::testing::set_level(velmorin::logger::off);
  auto const& text = reply();
  for (auto _ : state) {
    boost::json::value value = boost::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareParse);

void BM_ArenaParse(benchmark::State& state) {
  velmorin::logger::testing::set_level(velmorin::logger::off);
  decodebench::parseInArena(state, reply());
}
BENCHMARK(BM_ArenaParse);

// The reader alone: the record's release runs outside the timed part.
void BM_LoadFromJson(benchmark::State& state) {
  velmorin::logger::testing::set_level(velmorin::logger::off);
  auto const& text = reply();
  for (auto _ : state) {
    ResponseBase<std::vector<Printer>> out{};
    vl::json::load_from_json(out, text.data(), text.size());
    benchmark::DoNotOptimize(out);
    state.PauseTiming();
    vl::json::free_memory(out);
    out = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadFromJson);

// What a reply handler pays: read, then release.
void BM_LoadAndRelease(benchmark::State& state) {
  velmorin::logger::testing::set_level(velmorin::logger::off);
  auto const& text = reply();
  for (auto _ : state) {
    ResponseBase<std::vector<Printer>> out{};
    vl::json::load_from_json(out, text.data(), text.size());
    vl::json::free_memory(out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadAndRelease);

}  // namespace bench

BENCHMARK_MAIN();
