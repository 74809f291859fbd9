// The print-job, project, slice and model calls end to end against the stand-in cloud: what
// each sends, what reaches the host on success, and the one event of every other outcome.
#include "print_job_host.h"

#include <skyrest/event_type.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using printjobtest::PrintJobTest;
using servicetest::Failure;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::kTokenExpired;
using servicetest::Operation;
using servicetest::Paging;
using servicetest::WireCase;

namespace {

// sliceStatus and historyDelete answer with an event only, for every reply.
std::vector<Operation> const& everyCall() {
  // Each row gives a name, method, path, event type and call; the trailing true marks the two
  // calls that answer with an event even on success. Note that sliceStatus reports under
  // EventType::ModelInfo, not a type of its own. The table is static, so the returned reference
  // stays valid.
  static std::vector<Operation> const calls = {
      {"printTaskList", "GET", "/work/project/getProjects", EventType::PrintTaskList,
       [](ICloudClient* c) { c->printTaskList(1, 1, 10, 0); }},
      {"printHistory", "GET", "/v2/project/printHistory", EventType::PrintHistory,
       [](ICloudClient* c) { c->printHistory(1, 1, 10); }},
      {"printDetail", "GET", "/work/project/report", EventType::PrintDetail,
       [](ICloudClient* c) { c->printDetail(1); }},
      {"projectInfo", "GET", "/v2/project/info", EventType::ProjectInfo, [](ICloudClient* c) { c->projectInfo(1); }},
      {"sliceInfo", "GET", "/work/gcode/info", EventType::SliceInfo, [](ICloudClient* c) { c->sliceInfo(1); }},
      {"modelInfo", "POST", "/work/index/getModelFileInfo", EventType::ModelInfo,
       [](ICloudClient* c) { c->modelInfo(1); }},
      {"sliceStatus", "POST", "/work/index/getUploadStatus", EventType::ModelInfo,
       [](ICloudClient* c) { c->sliceStatus(1); }, true},
      {"historyDelete", "POST", "/work/project/unsetprojects", EventType::HistoryDelete,
       [](ICloudClient* c) { c->historyDelete(1); }, true},
  };
  return calls;
}

}  // namespace

// Adds nothing to the base, but gives these tests their own suite, apart from PrintJobReplies,
// whose set-up logs in first.
class PrintJobWire : public PrintJobTest {};

TEST_F(PrintJobWire, EveryCallSendsItsRequest) {
  // The arguments are picked at the edges of their types: 4294967295 and 18446744073709551615 must
  // not turn negative, while -1 and -3 must keep their sign. The GET calls carry their arguments
  // in the query with an empty body; the POST calls carry the id in the body, as a form except for
  // historyDelete, which sends JSON.
  WireCase const cases[] = {
      // The four arguments arrive as printer, page, limit, status; the query lists them by key.
      {"printTaskList", [](ICloudClient* c) { c->printTaskList(7, 2, 20, -1); }, "GET",
       "/work/project/getProjects?limit=20&page=2&print_status=-1&printer_id=7", kForm, ""},
      {"printTaskList of zeros", [](ICloudClient* c) { c->printTaskList(0, 0, 0, 0); }, "GET",
       "/work/project/getProjects?limit=0&page=0&print_status=0&printer_id=0", kForm, ""},
      {"printHistory", [](ICloudClient* c) { c->printHistory(4294967295u, -3, 15); }, "GET",
       "/v2/project/printHistory?limit=15&page=-3&printer_id=4294967295", kForm, ""},
      {"printDetail", [](ICloudClient* c) { c->printDetail(18446744073709551615ul); }, "GET",
       "/work/project/report?id=18446744073709551615", kForm, ""},
      {"projectInfo", [](ICloudClient* c) { c->projectInfo(5000000000ul); }, "GET", "/v2/project/info?id=5000000000",
       kForm, ""},
      {"sliceInfo", [](ICloudClient* c) { c->sliceInfo(5); }, "GET", "/work/gcode/info?id=5", kForm, ""},
      {"sliceStatus", [](ICloudClient* c) { c->sliceStatus(4294967295u); }, "POST", "/work/index/getUploadStatus",
       kForm, "id=4294967295"},
      {"modelInfo", [](ICloudClient* c) { c->modelInfo(3); }, "POST", "/work/index/getModelFileInfo", kForm, "id=3"},
      {"historyDelete", [](ICloudClient* c) { c->historyDelete(9); }, "POST", "/work/project/unsetprojects", kJson,
       R"({"id":9,"checkSign":false})"},
  };
  // The table cannot state a signature's value, so the callback only requires that each recorded
  // request has the header.
  checkWire(cases, "tok-pj", [](WireCase const&, standin::RecordedRequest const& r) {
    EXPECT_TRUE(r.header("XX-Signature").has_value());
  });
}

TEST_F(PrintJobWire, WithoutTokenEveryCallIsAnsweredInsideTheCall) {
  for (auto const& c : everyCall()) {
    SCOPED_TRACE(c.name);
    // Setting a token and then clearing it gives each call the same start, a login that has just
    // ended, instead of relying on what the previous call left behind.
    client->config()->updateToken("t", 0);
    client->config()->updateToken(nullptr, 0);
    expectAnsweredInside(c.call, c.type, kTokenExpired);  // already there when the call returns
    EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  }
  // No request may have reached the cloud, so the answer was made locally.
  EXPECT_TRUE(cloud.requests().empty());
  // Equal counts mean that each callback was an event and that no record reached the host.
  EXPECT_EQ(host.calls(), host.events.size());
}

class PrintJobReplies : public PrintJobTest {
 protected:
  // A token is set after the base set-up because a call without one is answered locally with
  // kTokenExpired and would never reach the routes these tests define.
  void SetUp() override {
    PrintJobTest::SetUp();
    client->config()->updateToken("tok", 0);
  }
};

// The list mixes a good entry, a bare number and an entry with unfit members, to show that the
// count and positions survive and that the paging values change type on their way to the host.
TEST_F(PrintJobReplies, TaskListReachesTheHostWithUnsignedPaging) {
  cloud.route("GET", "/work/project/getProjects", json(R"({"code":1,"msg":"ok",
      "pageData":{"page":2,"page_count":-1,"total":41},
      "data":[{"id":1,"taskid":11,"img":"a.png","gcode_name":"cube.gcode","progress":55.0},
              5,
              {"id":3,"task_id":33,"progress":55.5,"create_time":1700000000123,"img":7}]})"));
  client->printTaskList(7, 2, 3, 0);
  waitCalls(1);
  // The bare 5 counts as an entry, so the host is told 3 and not 2.
  ASSERT_EQ(host.tasks.counts, std::vector<unsigned>{3});
  // The reply's page_count of -1 is handed over through an unsigned parameter and arrives as
  // 4294967295, that is 2^32 - 1.
  EXPECT_EQ(host.tasks.pages, (std::vector<Paging>{Paging{2, 4294967295u, 41}}));
  ASSERT_EQ(host.tasks.items.size(), 3u);
  auto const& first = host.tasks.items[0];
  EXPECT_EQ(first.taskid, 11u);
  EXPECT_EQ(first.progress, 55u);
  EXPECT_STREQ(first.img, "a.png");
  EXPECT_STREQ(first.gcode_name, "cube.gcode");
  // The element that is no object becomes an all-zero entry in its place, which keeps the third
  // entry at index 2.
  EXPECT_EQ(host.tasks.items[1].id, 0u);
  EXPECT_EQ(host.tasks.items[1].img, nullptr);
  auto const& third = host.tasks.items[2];
  EXPECT_EQ(third.id, 3u);
  EXPECT_EQ(third.taskid, 0u);       // task_id is the history's key, not this list's
  EXPECT_EQ(third.progress, 0u);     // a fractional progress reads 0
  EXPECT_EQ(third.create_time, 0u);  // a millisecond time does not fit 32 bits
  EXPECT_EQ(third.img, nullptr);
  // Success is reported through the record callback alone, so no event may come with it.
  EXPECT_TRUE(host.events.empty());
}

// An empty array, a missing data member and an object in its place are all a success with nothing
// to list. The host must still be called, or it would wait for an answer that never comes.
TEST_F(PrintJobReplies, HistoryListsWithoutItemsCallTheHostWithCountZero) {
  char const* const replies[] = {
      R"({"code":1,"pageData":{"page":1,"page_count":1,"total":0},"data":[]})",
      R"({"code":1,"pageData":{"page":1,"page_count":1,"total":0}})",
      R"({"code":1,"pageData":{"page":1,"page_count":1,"total":0},"data":{"id":1}})",
  };
  for (char const* reply : replies) {
    SCOPED_TRACE(reply);
    cloud.reset();
    cloud.route("GET", "/v2/project/printHistory", json(reply));
    // The host keeps its records over the passes, so the wait is relative to the count taken just
    // before the call.
    std::size_t const before = host.calls();
    client->printHistory(7, 1, 10);
    waitCalls(before + 1);
  }
  EXPECT_EQ(host.history.counts, (std::vector<unsigned>{0, 0, 0}));
  EXPECT_EQ(host.history.pages, (std::vector<Paging>(3, Paging{1, 1, 0})));
  EXPECT_TRUE(host.history.items.empty());
  EXPECT_TRUE(host.events.empty());
}

TEST_F(PrintJobReplies, HistoryEntriesReachTheHost) {
  cloud.route("GET", "/v2/project/printHistory", json(R"({"code":1,"data":[
      {"printerID":7,"id":1,"task_id":5,"print_status":-1,"create_time":5000000000,"reason":"cancelled",
       "printer_name":"","img":"i.png"}]})"));
  client->printHistory(7, 1, 10);
  waitCalls(1);
  ASSERT_EQ(host.history.items.size(), 1u);
  auto const& h = host.history.items[0];
  EXPECT_EQ(h.printerID, 7u);
  EXPECT_EQ(h.task_id, 5u);
  // The status is signed in the history, so -1 arrives as it is.
  EXPECT_EQ(h.print_status, -1);
  // History times are 64 bits wide; the task list's 32-bit create_time would read 0 for this
  // value.
  EXPECT_EQ(h.create_time, 5000000000);
  EXPECT_STREQ(h.reason, "cancelled");
  EXPECT_EQ(h.printer_name, nullptr);  // an empty text is null in the host's copy
  EXPECT_STREQ(h.img, "i.png");
}

TEST_F(PrintJobReplies, SuccessWithoutAnObjectDeliversAnAllZeroRecord) {
  for (char const* data : {"", R"(,"data":null)", R"(,"data":[1,2])", R"(,"data":"x")"}) {
    SCOPED_TRACE(data);
    cloud.reset();
    // One wildcard route serves all four calls of a pass, whatever their method and path.
    cloud.route("*", "/*", json(std::string(R"({"code":1,"msg":"ok")") + data + "}"));
    std::size_t const before = host.calls();
    client->printDetail(1);
    client->projectInfo(1);
    client->sliceInfo(1);
    client->modelInfo(1);
    // The four answers are awaited together, so the test does not depend on the order in which
    // they arrive.
    waitCalls(before + 4);
  }
  EXPECT_TRUE(host.events.empty());
  // Four shapes of data with one call of each kind per shape give four records of each kind.
  ASSERT_EQ(host.details.items.size(), 4u);
  ASSERT_EQ(host.projects.items.size(), 4u);
  ASSERT_EQ(host.slices.items.size(), 4u);
  ASSERT_EQ(host.models.items.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(host.details.items[i].id, 0u);
    EXPECT_EQ(host.details.items[i].slice_param.machine_param.name, nullptr);
    // Lists nested in the record must have count 0 too, so that a host looping over them does
    // nothing.
    EXPECT_EQ(host.projects.items[i].monitor.count, 0u);
    EXPECT_EQ(host.projects.items[i].temp.limit.hotbed_temp_limit.count, 0u);
    EXPECT_EQ(host.projects.items[i].device_message.taskid, nullptr);
    EXPECT_EQ(host.slices.items[i].code, 0u);
    EXPECT_EQ(host.models.items[i].md5, nullptr);
  }
}

// The reply puts a value into each kind of nested part, objects, lists of objects and lists of
// numbers, and the checks read the host's kept copy, so both the reading and the deep copy are
// covered.
TEST_F(PrintJobReplies, ProjectInformationReachesTheHostWhole) {
  cloud.route("GET", "/v2/project/info", json(R"({"code":1,"data":{"id":42,"progress":-1,"z_thick":0.05,
      "gcode_name":"g","monitor":[{"name":"cam","status":1},{"name":"door","status":0,"padding":3}],
      "print_speed_model_des":[{"title":"Silent","print_speed_model_des":"50%"}],
      "device_message":{"taskid":"t-1","timestamp":1700000000123,"settings":{"on_time":2.5}},
      "slice_param":{"machine_name":"M","machine_param":{"name":"MP"}},
      "slice_result":{"image_id":"img"},"set_limit":{"bott_time":[1.5,2.5],"field_4":"f4"},
      "multi_color_box_dry_status":{"id":1,"drying_status":{"remain_time":30}},
      "temp":{"curr_nozzle_temp":215,"limit":{"nozzle_temp_limit":[180,300]}}}})"));
  client->projectInfo(42);
  waitCalls(1);
  ASSERT_EQ(host.projects.items.size(), 1u);
  auto const& p = host.projects.items[0];
  EXPECT_EQ(p.id, 42u);
  EXPECT_EQ(p.progress, -1);
  EXPECT_DOUBLE_EQ(p.z_thick, 0.05);
  EXPECT_STREQ(p.gcode_name, "g");
  ASSERT_EQ(p.monitor.count, 2u);
  EXPECT_STREQ(p.monitor.data[1].name, "door");
  EXPECT_EQ(p.monitor.data[1].padding, 3);
  ASSERT_EQ(p.print_speed_model_des.count, 1u);
  // The list and the text inside its entries share one name: the outer member holds the count and
  // data, the inner one the text "50%".
  EXPECT_STREQ(p.print_speed_model_des.data[0].print_speed_model_des, "50%");
  EXPECT_STREQ(p.device_message.taskid, "t-1");
  // This timestamp is a double. A whole number below 2^53, such as 1700000000123, is held exactly,
  // so comparing with == is sound here.
  EXPECT_EQ(p.device_message.timestamp, 1700000000123.0);
  EXPECT_EQ(p.device_message.settings.on_time, 2.5);
  EXPECT_STREQ(p.slice_param.machine_param.name, "MP");
  EXPECT_STREQ(p.slice_result.image_id, "img");
  ASSERT_EQ(p.set_limit.bott_time.count, 2u);
  EXPECT_EQ(p.set_limit.bott_time.data[1], 2.5);
  EXPECT_EQ(p.multi_color_box_dry_status.drying_status.remain_time, 30u);
  EXPECT_EQ(p.temp.curr_nozzle_temp, 215);
  ASSERT_EQ(p.temp.limit.nozzle_temp_limit.count, 2u);
  EXPECT_EQ(p.temp.limit.nozzle_temp_limit.data[1], 300);
}

TEST_F(PrintJobReplies, SliceStatusSuccessCarriesTheStateAsValues) {
  cloud.route("POST", "/work/index/getUploadStatus",
              {json(R"({"code":1,"msg":"ok","data":{"status":2,"gcode_id":77,"id":5}})"),
               json(R"({"code":1,"msg":"ok","data":{"status":4294967295,"gcode_id":-1}})")});
  client->sliceStatus(5);
  // Waiting for the first answer before the second call ties each of the two routed replies to its
  // call and fixes the order of the events.
  waitCalls(1);
  client->sliceStatus(5);
  waitCalls(2);
  ASSERT_EQ(host.events.size(), 2u);
  for (auto const& e : host.events) {
    EXPECT_EQ(e.type, EventType::ModelInfo);
    EXPECT_EQ(e.isError, 0);
    // The code word is 0x20000000 with the reply's code in the low bits, so code 1 gives
    // 0x20000001.
    EXPECT_EQ(e.code, 0x20000001) << std::hex << e.code;
    EXPECT_EQ(e.msg, "ok");
  }
  EXPECT_EQ(host.events[0].values,
            (std::map<std::string, std::string>{{"gcode_id", "77"}, {"id", "5"}, {"status", "2"}}));
  // A member missing, or out of range, reads 0.
  EXPECT_EQ(host.events[1].values,
            (std::map<std::string, std::string>{{"gcode_id", "0"}, {"id", "0"}, {"status", "4294967295"}}));
}

// The reply holds no id, so the 9 in the event's values comes from the call's argument. It lets
// the host tell which entry was deleted.
TEST_F(PrintJobReplies, HistoryDeleteSuccessNamesTheEntry) {
  cloud.route("POST", "/work/project/unsetprojects",
              {json(R"({"code":1,"msg":"deleted"})"), json(R"({"code":2,"msg":"gone"})")});
  client->historyDelete(9);
  waitCalls(1);
  client->historyDelete(9);
  waitCalls(2);
  ASSERT_EQ(host.events.size(), 2u);
  auto const& ok = host.events[0];
  EXPECT_EQ(ok.type, EventType::HistoryDelete);
  EXPECT_EQ(ok.isError, 0);
  EXPECT_EQ(ok.code, 0x20000001) << std::hex << ok.code;
  EXPECT_EQ(ok.values, (std::map<std::string, std::string>{{"id", "9"}}));
  auto const& refused = host.events[1];
  EXPECT_EQ(refused.isError, 1);
  EXPECT_EQ(refused.code, 0x20000002) << std::hex << refused.code;
  EXPECT_EQ(refused.msg, "gone");
  // A refused deletion carries no values, so a host must not look for the id in an error event.
  EXPECT_TRUE(refused.values.empty());
}

// Every outcome but a 200 reply with code 1 (and, for the two event calls, that one too) is
// exactly one event of the call's type with the code word of its category.
TEST_F(PrintJobReplies, EveryFailureIsOneEventWithItsCodeWord) {
  // The body would count as success, so this case shows that a reply with the wrong content type
  // is not read as JSON.
  standin::Reply text;
  text.contentType = "text/plain; charset=UTF-8";
  text.body = R"({"code":1})";
  // Each row holds a name, the reply, the expected code word and message, and in some rows a
  // second code word for the two event-only calls. A server code of 2 is thus 0x08000002 for the
  // calls that deliver records and 0x20000002 for the others. HTTP errors put the status in the
  // low bits: 404 is 0x194, giving 0x20000194, even when the body says code 1.
  Failure const failures[] = {
      {"HTTP 404", json(R"({"code":1,"msg":"ok"})", 404), 0x20000194, "Not Found"},
      {"HTTP 500", json(R"({"code":1})", 500), 0x200001F4, "Internal Server Error"},
      {"server code 2", json(R"({"code":2,"msg":"busy"})"), 0x08000002, "busy", 0x20000002},
      // The server's 10001 ends the login like the local answer does.
      {"server code 10001", json(R"({"code":10001,"msg":"expired"})"), kTokenExpired, "expired"},
      {"not JSON", json("<html>"), 0x08000000, "", 0x20000000},
      {"plain text", text, 0x08000000, "", 0x20000000},
  };
  // Runs the failures against the whole table of calls, so a call added to everyCall is covered
  // here without further work.
  expectFailures(everyCall(), failures);
}
