// The print-job replies as the reply handler decodes them: a full project information (every
// member, nested record and array set) and a page of 100 print tasks, read and released,
// against the bare boost::json::parse of the same bytes. Logging off. The figures that matter
// are the ratios within one run.
// The arena baseline parses the same bytes as the reader does (bench/reflection/parse_baselines.h).

#include "print_jobs/record_fixtures.h"

#include <skyrest/detail/records/print_job_lists.h>
#include <skyrest/detail/records/print_job_project.h>
#include <tracekit/capture.h>

#include "bench/reflection/parse_baselines.h"
#include "bench/reflection/reply_decode.h"

#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

std::string const& projectReply() {
  static std::string const text = printjobtest::reply(printjobtest::kProjectInfo);
  return text;
}

std::string const& taskPage() {
  static std::string const text = [] {
    std::string page = R"({"code":1,"msg":"success","pageData":{"page":1,"page_count":5,"total":500},"data":[)";
    for (int i = 0; i < 100; ++i) {
      if (i) page += ',';
      page += fmt::format(
          R"({{"id":{0},"taskid":{1},"user_id":88123,"printer_id":{2},"gcode_id":{3},"model":{4},)"
          R"("estimate":{5},"pause":0,"progress":{6},"print_status":{7},"slice_status":1,"project_type":1,)"
          R"("create_time":{8},"end_time":{9},"reason":0,"machine_type":{10},)"
          R"("img":"https://img.example.invalid/tasks/{0}.png","material":"PLA Basic",)"
          R"("localtask":"local-{1:08x}","source":"slicer","key":"k{0:016x}","type":"fdm",)"
          R"("printer_name":"Printer number {2}","machine_name":"VX-{10}","gcode_name":"part {0} v2.gcode"}})",
          100000 + i, 500000 + i, i % 7, 900000 + i, i % 3, 3600 + i * 17, i % 101, i % 4, 1700000000 + i * 60,
          1700003600 + i * 60, i % 5);
    }
    return page + "]}";
  }();
  return text;
}

using decodebench::bareParse;
using decodebench::decodeAndRelease;
using decodebench::parseInArena;

void BM_ProjectInfoDecode(benchmark::State& state) {
  velmorin::logger::testing::set_level(velmorin::logger::off);
  decodeAndRelease<ProjectInfoResponse>(state, projectReply());
}
void BM_ProjectInfoParseBaseline(benchmark::State& state) { bareParse(state, projectReply()); }
void BM_ProjectInfoArenaParseBaseline(benchmark::State& state) { parseInArena(state, projectReply()); }
void BM_TaskPageDecode(benchmark::State& state) {
  velmorin::logger::testing::set_level(velmorin::logger::off);
  decodeAndRelease<std::vector<PrintTaskResponse>>(state, taskPage());
}
void BM_TaskPageParseBaseline(benchmark::State& state) { bareParse(state, taskPage()); }
void BM_TaskPageArenaParseBaseline(benchmark::State& state) { parseInArena(state, taskPage()); }

}  // namespace

BENCHMARK(BM_ProjectInfoDecode);
BENCHMARK(BM_ProjectInfoParseBaseline);
BENCHMARK(BM_ProjectInfoArenaParseBaseline);
BENCHMARK(BM_TaskPageDecode);
BENCHMARK(BM_TaskPageParseBaseline);
BENCHMARK(BM_TaskPageArenaParseBaseline);
BENCHMARK_MAIN();
