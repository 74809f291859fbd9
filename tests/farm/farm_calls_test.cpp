// The farm calls end to end against the stand-in cloud: the requests as the server received
// them, the records the host keeps, and the one event of every other outcome.
#include "service/cloud_fixture.h"

#include <skyrest/records/farm_batch_print.h>
#include <skyrest/records/farm_slicer_file.h>
#include <skyrest/records/farm_task_list.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

SERVICETEST_COPY(TaskListResponse)
SERVICETEST_COPY(SlicerFileInfoResponse)

namespace {

using servicetest::Failure;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::Kept;
using servicetest::kRefused;
using servicetest::kTokenExpired;
using servicetest::Operation;
using servicetest::Paging;
using servicetest::WireCase;

// Declaring event() here hides the overloads of the base class, so the using-declaration brings
// them back; without it only the two record forms would be visible through this type. The records
// kept by a test are released when the host is destroyed.
class FarmHost : public servicetest::Host {
 public:
  ~FarmHost() {
    release(tasks);
    release(files);
  }
  void event(TaskListResponse const* r, unsigned int n, unsigned int page, unsigned int pageCount,
             unsigned int total) override {
    keep(tasks, r, n, 0, Paging{page, pageCount, total});
  }
  void event(SlicerFileInfoResponse const* r) override { keep(files, r, 1); }
  using servicetest::Host::event;

  Kept<TaskListResponse> tasks;
  Kept<SlicerFileInfoResponse> files;
};

using FarmTest = servicetest::CloudTestOf<FarmHost>;

// A batch of three printers with two box mappings and drying settings, every value distinct;
// the host's record points into the arrays beside it.
struct ThreePrinterBatch {
  // The arrays and strings live beside the task because the task holds only pointers and counts.
  // They must stay in place and alive for as long as a call may read them.
  int printers[3] = {101, 102, 103};
  int paint0[3] = {255, 0, 16};
  int ams0[4] = {250, 1, 17, 254};
  int ams1[1] = {9};
  char material[16] = "PLA \"matte\"";
  char printTime[9] = "01:00:00";
  AmsBoxMappingOrg mappings[2] = {};
  BatchPrintTask task{};

  // A copy would still point into the arrays of the original and would dangle once that was gone.
  ThreePrinterBatch(ThreePrinterBatch const&) = delete;  // the task points into this object
  ThreePrinterBatch& operator=(ThreePrinterBatch const&) = delete;
  ThreePrinterBatch() {
    mappings[0] = {20, 2, material, {paint0, 3}, {ams0, 4}};
    // The opposite of the first mapping: a null material is written as null, and a null array is
    // allowed because its count is 0.
    mappings[1] = {21, 3, nullptr, {nullptr, 0}, {ams1, 1}};
    task.is_start_print = 1;
    task.print_number = 3;
    task.work_project_group_id = 11;
    task.order_id = 12;
    task.bulk_id = 13;
    task.empty_group_id = -14;
    task.printer_ids = {printers, 3};
    // The three padding values are written like any other member. Two are negative and one is
    // above 65535, so a lost sign or a narrowed integer changes the body.
    task.ams_info = {true, -5, -300, 70000, {mappings, 2}};
    task.data = {501, 22, 23, 24, {31, 32, 33, 34, 35, 36, {240, 55}}};
    // The fraction has a short exact form: 12.75 appears in the expected body as 1.275E1.
    task.slice_result = {3600, 250, 12.75, printTime};
  }
};

// The members stand in the order in which the request writes them, with the quotes inside the
// material name escaped. Changing a value in ThreePrinterBatch means changing it here too.
char const kThreePrinterBody[] =
    R"({"is_start_print":1,"print_number":3,"work_project_group_id":11,"order_id":12,"bulk_id":13,)"
    R"("empty_group_id":-14,"printer_ids":[101,102,103],)"
    R"("ams_info":{"use_ams":true,"padding2":-5,"padding1":-300,"padding":70000,"ams_box_mapping":[)"
    R"({"paint_index":20,"ams_index":2,"material_type":"PLA \"matte\"","paint_color":[255,0,16],)"
    R"("ams_color":[250,1,17,254]},)"
    R"({"paint_index":21,"ams_index":3,"material_type":null,"paint_color":[],"ams_color":[9]}]},)"
    R"("data":{"file_id":501,"filetype":22,"project_type":23,"evoke_from":24,"task_settings":)"
    R"({"ai_detect":31,"camera_timelapse":32,"auto_leveling":33,"vibration_compensation":34,)"
    R"("flow_calibration":35,"dry_mode":36,"drying_settings":{"duration":240,"target_temp":55}}},)"
    R"("slice_result":{"estimate":3600,"total_layers":250,"supplies_usage":1.275E1,"print_time":"01:00:00"}})";

// No printers, no mapping, no print time: every member is still written.
char const kEmptyBody[] =
    R"({"is_start_print":0,"print_number":0,"work_project_group_id":0,"order_id":0,"bulk_id":0,)"
    R"("empty_group_id":0,"printer_ids":[],)"
    R"("ams_info":{"use_ams":false,"padding2":0,"padding1":0,"padding":0,"ams_box_mapping":[]},)"
    R"("data":{"file_id":0,"filetype":0,"project_type":0,"evoke_from":0,"task_settings":)"
    R"({"ai_detect":0,"camera_timelapse":0,"auto_leveling":0,"vibration_compensation":0,)"
    R"("flow_calibration":0,"dry_mode":0,"drying_settings":{"duration":0,"target_temp":0}}},)"
    R"("slice_result":{"estimate":0,"total_layers":0,"supplies_usage":0E0,"print_time":null}})";

ThreePrinterBatch const& sharedBatch() {
  // Built once on first use and kept until the program ends, so the pointer passed by the
  // operations table stays valid however late a call reads it.
  static ThreePrinterBatch const batch;
  return batch;
}

// The three calls by name, for the tables below.
std::vector<Operation> const& operations() {
  // Each row gives the name for traces, the method and path to route, the event type that reports
  // the outcome, and the call with arguments that are valid.
  static std::vector<Operation> const all = {
      {"requestTaskList", "POST", "/farm/group/list", EventType::TaskList,
       [](ICloudClient* c) { c->requestTaskList(1, 20, 0, 1, 0); }},
      {"requestSlicerInfo", "GET", "/farm/file/info", EventType::SlicerFileInfo,
       [](ICloudClient* c) { c->requestSlicerInfo(42); }},
      {"requestBatchPrint", "POST", "/farm/printer/createBulkTask", EventType::BatchPrint,
       [](ICloudClient* c) { c->requestBatchPrint(&sharedBatch().task); }},
  };
  return all;
}

}  // namespace

class FarmWire : public FarmTest {};

TEST_F(FarmWire, EveryCallSendsItsRequest) {
  ThreePrinterBatch const batch;
  // All members are zero or null. Null arrays with a count of 0 can be written, so this is an
  // empty request and not a refused one.
  BatchPrintTask const empty{};
  // The rows with unusual values guard the conversions: each argument of the second task list
  // differs, so two swapped ones would show, -50 must keep its sign, and 4294967295, the largest
  // 32-bit unsigned value, must not turn into -1.
  WireCase const cases[] = {
      {"task list", [](ICloudClient* c) { c->requestTaskList(1, 20, 0, 1, 0); }, "POST", "/farm/group/list", kJson,
       R"({"page":1,"limit":20,"status":0,"group_type":1,"get_all":0})"},
      {"task list, each argument in its place", [](ICloudClient* c) { c->requestTaskList(3, -50, 2, 7, 1); }, "POST",
       "/farm/group/list", kJson, R"({"page":3,"limit":-50,"status":2,"group_type":7,"get_all":1})"},
      {"slicer file", [](ICloudClient* c) { c->requestSlicerInfo(42); }, "GET", "/farm/file/info?id=42", kForm, ""},
      {"slicer file, largest id", [](ICloudClient* c) { c->requestSlicerInfo(4294967295u); }, "GET",
       "/farm/file/info?id=4294967295", kForm, ""},
      {"batch of three printers", [&](ICloudClient* c) { c->requestBatchPrint(&batch.task); }, "POST",
       "/farm/printer/createBulkTask", kJson, kThreePrinterBody},
      {"empty batch", [&](ICloudClient* c) { c->requestBatchPrint(&empty); }, "POST", "/farm/printer/createBulkTask",
       kJson, kEmptyBody},
  };
  // The lambdas refer to batch and empty, so both have to outlive this call.
  checkWire(cases, "tok-farm");
}

TEST_F(FarmWire, SuppliesUsageKeepsItsFraction) {
  ThreePrinterBatch batch;
  // The sum is 0.30000000000000004 as a double, not 0.3. It needs 17 significant digits to come
  // back unchanged, so a shorter output fails the exact comparison below.
  batch.task.slice_result.supplies_usage = 0.1 + 0.2;
  cloud.route("*", "/*", json(R"({"code":1})"));
  client->config()->updateToken("tok", 0);
  client->requestBatchPrint(&batch.task);
  waitCalls(1);
  auto const requests = cloud.requests();
  ASSERT_EQ(requests.size(), 1u);
  auto const body = nlohmann::json::parse(requests.front().body);
  EXPECT_EQ(body["slice_result"]["supplies_usage"].get<double>(), 0.1 + 0.2);
  // A number 1 would also read as true in many places; the field has to be a JSON boolean.
  EXPECT_TRUE(body["ams_info"]["use_ams"].is_boolean());
}

// A task the request cannot be written from is answered before the call returns, with one
// error event of the call's type and the code of a request that was never set up.
TEST_F(FarmWire, UnwritableTasksAreRefusedAndNothingIsSent) {
  struct Case {
    char const* name;
    std::function<void(BatchPrintTask&)> spoil;
    bool nullTask;
  };
  // Each spoiled array loses its pointer but keeps its count, for example three printer ids at
  // null. That mismatch is what gets refused: the second mapping has a null paint array with a
  // count of 0 and is accepted elsewhere.
  Case const cases[] = {
      {"null task", [](BatchPrintTask&) {}, true},
      {"printer ids without their array", [](BatchPrintTask& t) { t.printer_ids.data = nullptr; }, false},
      {"box mappings without their array", [](BatchPrintTask& t) { t.ams_info.ams_box_mapping.data = nullptr; },
       false},
      {"paint colours without their array",
       [](BatchPrintTask& t) { t.ams_info.ams_box_mapping.data[0].paint_color.data = nullptr; }, false},
      {"slot colours without their array",
       [](BatchPrintTask& t) { t.ams_info.ams_box_mapping.data[1].ams_color.data = nullptr; }, false},
  };
  cloud.route("*", "/*", json(R"({"code":1})"));
  client->config()->updateToken("tok", 0);
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    // A new batch for each case, so the damage done by one row does not reach the next.
    ThreePrinterBatch batch;
    c.spoil(batch.task);
    BatchPrintTask const* const task = c.nullTask ? nullptr : &batch.task;
    expectAnsweredInside([task](ICloudClient* cl) { cl->requestBatchPrint(task); }, EventType::BatchPrint, kRefused);
  }
  // That no request came cannot be waited for, so a request sent by mistake gets 100 ms to arrive
  // before the list is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
  // The token was set directly and nobody logged in, so the state is LoggedOut from the start and
  // a refusal must leave it there.
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_STREQ(client->config()->getToken(), "tok");  // a refusal is no token expiry
}

TEST_F(FarmWire, WithoutTokenEachCallIsAnsweredInsideTheCall) {
  // No token is set in this test, so the client has to answer each call itself, before the call
  // returns.
  for (auto const& op : operations()) {
    SCOPED_TRACE(op.name);
    expectAnsweredInside(op.call, op.type, kTokenExpired);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(cloud.requests().empty());
}

class FarmReplies : public FarmTest {};

TEST_F(FarmReplies, TaskListPagesReachTheHostWithTheirPaging) {
  // The replies are used up in order, one for each request: a full page, a page past the end, and
  // a reply with neither data nor paging.
  cloud.route("POST", "/farm/group/list",
              std::vector<standin::Reply>{
                  json(R"({"code":1,"msg":"ok","pageData":{"page":2,"page_count":5,"total":41},"data":[
                      {"id":7,"user_id":8,"print_number":9,"status":10,"name":"group a"},
                      {"id":11,"name":"group b"}]})"),
                  json(R"({"code":1,"pageData":{"page":6,"page_count":5,"total":41},"data":[]})"),
                  json(R"({"code":1})")});
  client->config()->updateToken("tok", 0);
  client->requestTaskList(2, 20, 0, 1, 0);
  // Each call is finished before the next one starts; overlapping requests could take each other's
  // replies.
  waitCalls(1);
  client->requestTaskList(6, 20, 0, 1, 0);
  waitCalls(2);
  client->requestTaskList(1, 20, 0, 1, 0);
  waitCalls(3);
  EXPECT_TRUE(host.events.empty());
  // An empty or missing list still reaches the record callback, with a count of 0, and raises no
  // event.
  EXPECT_EQ(host.tasks.counts, (std::vector<unsigned>{2, 0, 0}));
  // The second page keeps its numbers although page 6 lies past the 5 that exist; without pageData
  // all three are 0.
  EXPECT_EQ(host.tasks.pages, (std::vector<Paging>{{2, 5, 41}, {6, 5, 41}, {0, 0, 0}}));
  ASSERT_EQ(host.tasks.items.size(), 2u);
  EXPECT_EQ(host.tasks.items[0].id, 7);
  EXPECT_EQ(host.tasks.items[0].status, 10);
  EXPECT_STREQ(host.tasks.items[0].name, "group a");
  // A number missing from the reply reads as 0.
  EXPECT_EQ(host.tasks.items[1].user_id, 0);
  EXPECT_STREQ(host.tasks.items[1].name, "group b");
}

TEST_F(FarmReplies, SlicerFileSurvivesTheCallbackWithItsColours) {
  cloud.route("GET", "/farm/file/info", json(R"({"code":1,"data":{"machine_type":31,"estimate":3600,
      "used_filament":12.5,"name":"benchy.gcode","print_time":"01:00:00",
      "filament_color":[{"color":[255,128,0],"material_type":"PLA"},{"color":[-1,70000]}]}})"));
  client->config()->updateToken("tok", 0);
  client->requestSlicerInfo(42);
  waitCalls(1);
  EXPECT_TRUE(host.events.empty());
  ASSERT_EQ(host.files.items.size(), 1u);
  auto const& f = host.files.items[0];
  EXPECT_EQ(f.machine_type, 31);
  EXPECT_EQ(f.estimate, 3600);
  EXPECT_DOUBLE_EQ(f.used_filament, 12.5);
  EXPECT_STREQ(f.name, "benchy.gcode");
  EXPECT_STREQ(f.print_time, "01:00:00");
  // A string missing from the reply is null and not empty, so a host has to check before it reads
  // one.
  EXPECT_EQ(f.thumbnail, nullptr);
  ASSERT_EQ(f.filament_color.count, 2u);
  auto const& first = f.filament_color.data[0];
  ASSERT_EQ(first.color.count, 3u);
  EXPECT_EQ(first.color.data[1], 128);
  EXPECT_STREQ(first.material_type, "PLA");
  auto const& second = f.filament_color.data[1];
  ASSERT_EQ(second.color.count, 2u);
  // Negative colour values are passed on as they are.
  EXPECT_EQ(second.color.data[0], -1);
  // 70000 is not carried over: the host gets 0, and not the 4464 that cutting it to 16 bits would
  // leave.
  EXPECT_EQ(second.color.data[1], 0);
  EXPECT_EQ(second.material_type, nullptr);
}

TEST_F(FarmReplies, BatchPrintSuccessIsOneEventInTheOrdinaryCategory) {
  cloud.route("POST", "/farm/printer/createBulkTask", json(R"({"code":1,"msg":"queued","data":{"id":5}})"));
  client->config()->updateToken("tok", 0);
  client->requestBatchPrint(&sharedBatch().task);
  auto const e = onlyEvent();
  EXPECT_EQ(e.type, EventType::BatchPrint);
  EXPECT_EQ(e.isError, 0);
  // The word is the category 0x08000000 with the server's code 1 in its low bits.
  EXPECT_EQ(e.code, 0x08000001) << std::hex << e.code;
  EXPECT_EQ(e.msg, "queued");
  // The id in the reply's data is not handed to the host.
  EXPECT_TRUE(e.values.empty());
}

// Every failure of every farm call ends in exactly one error event of the call's type, the
// code word taking its category by the code's size.
class FarmFailures : public FarmTest {};

TEST_F(FarmFailures, ExactlyOneEventWithItsCodeWord) {
  // The reply itself would be a success; only the cut connection makes it fail.
  standin::Reply cut = json(R"({"code":1,"msg":"ok","data":[]})");
  cut.cutAfter = 4;
  // The body is valid JSON with a success code, so the content type alone turns this reply into a
  // failure.
  standin::Reply text;
  text.contentType = "text/plain; charset=UTF-8";
  text.body = R"({"code":1})";
  // The low bits hold the code and the high bits the category: 500 is 0x1F4 and gives 0x200001F4,
  // and 404 is 0x194. Server codes are sorted by size, so 0 and 2 fall under 0x08000000, while
  // 150, which is 0x96, falls under 0x20000000 like an HTTP status. A body that cannot be used
  // reports 0x08000000 with an empty message.
  Failure const failures[] = {
      {"HTTP 500", json(R"({"code":1,"msg":"ok"})", 500), 0x200001F4, "Internal Server Error"},
      {"HTTP 404", json("", 404), 0x20000194, "Not Found"},
      {"server code 2", json(R"({"code":2,"msg":"busy"})"), 0x08000002, "busy"},
      {"server code 0", json(R"({"code":0,"msg":"no"})"), 0x08000000, "no"},
      {"server code 150", json(R"({"code":150,"msg":"over"})"), 0x20000096, "over"},
      {"expired token", json(R"({"code":10001,"msg":"token"})"), kTokenExpired, "token"},  // clears the token
      {"not JSON", json("<html>"), 0x08000000, ""},
      {"plain text", text, 0x08000000, ""},
      {"cut connection", cut, 0, nullptr},
  };
  expectFailures(operations(), failures);
}
