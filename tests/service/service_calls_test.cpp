// The service and reference-data calls end to end against the stand-in cloud.
#include "cloud_fixture.h"

#include <common/content_type.h>

#include <functional>
#include <set>
#include <string>

using servicetest::CloudTest;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::Host;

namespace {

struct WireCase {
  char const* name;
  std::function<void(ICloudClient*, standin::StandInCloud const&)> call;
  char const* method;
  std::string target;
  char const* contentType;  // null: none checked (a GET carries no body)
  std::string body;
};

}  // namespace

class ServiceWire : public CloudTest {};

TEST_F(ServiceWire, EveryCallSendsItsRequest) {
  WireCase const cases[] = {
      {"countries", [](ICloudClient* c, auto&) { c->countries(false); }, "POST", "/portal/index/country", kForm,
       "is_home=0"},
      {"countries hot", [](ICloudClient* c, auto&) { c->countries(true); }, "POST", "/portal/index/country_hot",
       kForm, "is_home=0"},
      {"getRegion", [](ICloudClient* c, auto&) { c->getRegion(); }, "GET", "/user/public/getIpAddress", nullptr, ""},
      {"reasons", [](ICloudClient* c, auto&) { c->reasons(); }, "GET", "/portal/index/reason", nullptr, ""},
      {"materialList", [](ICloudClient* c, auto&) { EXPECT_TRUE(c->materialList(-3)); }, "POST",
       "/v3/material/getTypeNameAndSkuListByVerNum", kJson, R"({"ver_num":-3})"},
      {"getUpdateInfo", [](ICloudClient* c, auto&) { c->getUpdateInfo(120); }, "POST", "/portal/index/get_version",
       kJson, R"({"platform":10,"version_code":120})"},
      {"engineLatestVersion", [](ICloudClient* c, auto&) { c->engineLatestVersion(); }, "GET",
       "/v3/engine/getLatestVersion?", nullptr, ""},
      {"getMultiColorBoxInfo", [](ICloudClient* c, auto&) { c->getMultiColorBoxInfo(-7); }, "POST",
       "/v2/printer/getMultiColorBoxInfo", kForm, "id=-7"},
      {"feedback", [](ICloudClient* c, auto&) { c->feedback("a b", "x&y=z"); }, "POST", "/portal/index/feedback",
       kForm, "content=x%26y%3Dz&username=a%20b"},
      {"feedback without user", [](ICloudClient* c, auto&) { c->feedback(nullptr, "hi"); }, "POST",
       "/portal/index/feedback", kForm, "content=hi"},
      {"clientReport",
       [](ICloudClient* c, auto& cloud) {
         std::string const url = cloud.url("/report/in?x=1", standin::Listener::Http, "localhost");
         c->clientReport(url.c_str(), "{\"k\":1}trailing", 7);
       },
       "POST", "/report/in?x=1", kJson, "{\"k\":1}"},
  };
  cloud.route("*", "/*", json(R"({"code":1,"msg":"ok","data":null})"));
  client->config()->updateToken("tok-abc", 0);
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    cloud.reset();
    cloud.route("*", "/*", json(R"({"code":1,"msg":"ok","data":null})"));
    std::size_t const before = host.calls();
    c.call(client, cloud);
    waitCalls(before + 1);
    auto const requests = cloud.requests();
    ASSERT_EQ(requests.size(), 1u);
    auto const& r = requests.front();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(r.body, c.body);
    if (c.contentType) EXPECT_EQ(r.header("Content-Type").value_or(""), c.contentType);
    // Every request is signed, the client report to the host's own URL too; the token held goes
    // with every call to the service, needed or not, and never to the host's URL.
    EXPECT_TRUE(r.header("XX-Nonce").has_value());
    EXPECT_TRUE(r.header("XX-Timestamp").has_value());
    EXPECT_EQ(r.header("XX-Signature").value_or("").size(), 32u);
    if (std::string(c.name) == "clientReport") {
      EXPECT_FALSE(r.header("XX-Token").has_value());
    } else {
      EXPECT_EQ(r.header("XX-Token").value_or(""), "tok-abc");
    }
  }
}

TEST_F(ServiceWire, UpdateInfoNamesThePlatformByDevice) {
  cloud.route("*", "/*", json(R"({"code":1,"data":{}})"));
  client->config()->setDevice("pc");
  client->getUpdateInfo(5);
  waitCalls(1);
  client->config()->setDevice("PCF");  // lower-cased: the same as "pcf"
  client->getUpdateInfo(6);
  waitCalls(2);
  auto const requests = cloud.requestsTo("/portal/index/get_version");
  ASSERT_EQ(requests.size(), 2u);
  std::set<std::string> bodies{requests[0].body, requests[1].body};
  EXPECT_TRUE(bodies.count(R"({"platform":0,"version_code":5})"));
  EXPECT_TRUE(bodies.count(R"({"platform":10,"version_code":6})"));
}

TEST_F(ServiceWire, CallsThatSendNothing) {
  cloud.route("*", "/*", json(R"({"code":1})"));
  EXPECT_FALSE(client->materialList(0));
  client->feedback("u", "");
  client->feedback("u", nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_EQ(host.calls(), 0u);
}

TEST_F(ServiceWire, MultiColorBoxWithoutTokenIsAnsweredInsideTheCall) {
  client->config()->updateToken("t", 0);
  client->config()->updateToken(nullptr, 0);
  client->getMultiColorBoxInfo(1);
  ASSERT_EQ(host.events.size(), 1u);  // already there when the call returns
  auto const& e = host.events.front();
  EXPECT_EQ(e.type, EventType::MultiColorBoxInfo);
  EXPECT_EQ(e.isError, 1);
  EXPECT_EQ(e.code, 0x20002711);
  EXPECT_EQ(e.thread, std::this_thread::get_id());
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_TRUE(cloud.requests().empty());
}

class ServiceReplies : public CloudTest {};

TEST_F(ServiceReplies, ListsReachTheHostAndSurviveTheCallback) {
  cloud.route("POST", "/portal/index/country", json(R"({"code":1,"data":[
      {"id":86,"hot":1,"code":"CN","name":"China","code2":"CHN","name_cn":"c","tag":"t","prefix":"+86","idn":"i"},
      "broken",{"id":49,"code":49,"name":"Germany"}]})"));
  cloud.route("GET", "/portal/index/reason", json(R"({"code":1,"data":[{"id":1,"reason":2,"desc":"d"}]})"));
  cloud.route("POST", "/v3/material/getTypeNameAndSkuListByVerNum", json(R"({"code":1,"data":[]})"));
  client->countries(false);
  client->reasons();
  client->materialList(2);
  waitCalls(3);
  ASSERT_EQ(host.countries.counts, std::vector<unsigned>{3});
  ASSERT_EQ(host.countries.items.size(), 3u);
  EXPECT_STREQ(host.countries.items[0].name_cn, "c");
  EXPECT_EQ(host.countries.items[1].id, 0);
  EXPECT_EQ(host.countries.items[1].name, nullptr);
  EXPECT_EQ(host.countries.items[2].code, nullptr);
  EXPECT_STREQ(host.countries.items[2].name, "Germany");
  ASSERT_EQ(host.reasons.items.size(), 1u);
  EXPECT_EQ(host.reasons.items[0].reason, 2);
  EXPECT_STREQ(host.reasons.items[0].desc, "d");
  EXPECT_EQ(host.materials.counts, std::vector<unsigned>{0});
  EXPECT_TRUE(host.events.empty());
}

TEST_F(ServiceReplies, RecordsReachTheHostAndSurviveTheCallback) {
  cloud.route("GET", "/user/public/getIpAddress", json(R"({"code":1,"data":{"country":"DE","city":"B"}})"));
  cloud.route("POST", "/portal/index/get_version",
              json(R"({"code":1,"data":{"id":7,"size":"3 MB","content":["a","b"],"create_time":"x"}})"));
  cloud.route("GET", "/v3/engine/getLatestVersion",
              json(R"({"code":1,"data":{"id":2,"param_version":"p","create_time":5}})"));
  cloud.route("POST", "/v2/printer/getMultiColorBoxInfo", json(R"({"code":1,"data":[
      {"id":1,"slots":[{"index":0,"sku":"S","type":"PLA","color":[1,2,3,4]}]},5]})"));
  client->config()->updateToken("tok", 0);
  client->getRegion();
  client->getUpdateInfo(1);
  client->engineLatestVersion();
  client->getMultiColorBoxInfo(42);
  waitCalls(4);
  ASSERT_EQ(host.regions.items.size(), 1u);
  EXPECT_STREQ(host.regions.items[0].country, "DE");
  EXPECT_EQ(host.regions.items[0].province, nullptr);
  ASSERT_EQ(host.updates.items.size(), 1u);
  auto const& update = host.updates.items[0];
  EXPECT_EQ(update.id, 7);
  EXPECT_STREQ(update.size, "3 MB");
  ASSERT_EQ(update.content.count, 2u);
  EXPECT_STREQ(update.content.data[1], "b");
  EXPECT_EQ(update.create_time, 0);
  ASSERT_EQ(host.engines.items.size(), 1u);
  EXPECT_STREQ(host.engines.items[0].param_version, "p");
  EXPECT_EQ(host.engines.items[0].create_time, nullptr);
  EXPECT_EQ(host.boxes.counts, std::vector<unsigned>{2});
  EXPECT_EQ(host.boxes.ids, std::vector<int>{42});
  ASSERT_EQ(host.boxes.items.size(), 2u);
  EXPECT_EQ(host.boxes.items[0].loaded_slot, 0);
  ASSERT_EQ(host.boxes.items[0].slots.count, 1u);
  EXPECT_STREQ(host.boxes.items[0].slots.data[0].type, "PLA");
  EXPECT_EQ(static_cast<std::uint32_t>(host.boxes.items[0].slots.data[0].color), 0x04010203u);
  EXPECT_EQ(host.boxes.items[1].loaded_slot, -1);
  EXPECT_TRUE(host.events.empty());
}

TEST_F(ServiceReplies, EmptyBoxListCarriesTheRequestedId) {
  cloud.route("POST", "/v2/printer/getMultiColorBoxInfo", json(R"({"code":1,"data":[]})"));
  client->config()->updateToken("tok", 0);
  client->getMultiColorBoxInfo(9);
  waitCalls(1);
  EXPECT_EQ(host.boxes.counts, std::vector<unsigned>{0});
  EXPECT_EQ(host.boxes.ids, std::vector<int>{9});
}

// A JSON reply is decoded however the server writes the parameters of its media type.
TEST_F(ServiceReplies, JsonIsRecognisedWhateverTheParametersOfItsType) {
  char const* const types[] = {"application/json;charset=UTF-8", "Application/JSON; charset=utf-8",
                               "application/json ; charset=utf-8", "application/json"};
  for (char const* type : types) {
    SCOPED_TRACE(type);
    standin::Reply reply = json(R"({"code":1,"data":[{"id":3,"reason":4,"desc":"d"}]})");
    reply.contentType = type;
    cloud.reset();
    cloud.route("GET", "/portal/index/reason", reply);
    std::size_t const before = host.calls();
    client->reasons();
    waitCalls(before + 1);
  }
  EXPECT_TRUE(host.events.empty());
  ASSERT_EQ(host.reasons.items.size(), std::size(types));
  for (auto const& r : host.reasons.items) EXPECT_EQ(r.reason, 4);
}

// Every failure of every call ends in exactly one error event of the call's type.
namespace {

struct Operation {
  char const* name;
  char const* method;
  char const* path;
  EventType type;
  std::function<void(ICloudClient*)> call;
  bool eventOnly;  // feedback and clientReport: a server code takes the high category
};

struct Failure {
  char const* name;
  standin::Reply reply;
  int code;      // expected code word; 0: a transport code below 100
  char const* msg;  // expected text; null: not checked
};

using standin::jsonReply;

}  // namespace

class ServiceFailures : public ::testing::Test {};

TEST_F(ServiceFailures, ExactlyOneEventWithItsCodeWord) {
  standin::StandInCloud cloud;
  std::string const reportUrl = cloud.url("/report");
  Operation const operations[] = {
      {"countries", "POST", "/portal/index/country", EventType::Countries, [](ICloudClient* c) { c->countries(false); }, false},
      {"getRegion", "GET", "/user/public/getIpAddress", EventType::Region, [](ICloudClient* c) { c->getRegion(); }, false},
      {"reasons", "GET", "/portal/index/reason", EventType::Reasons, [](ICloudClient* c) { c->reasons(); }, false},
      {"materialList", "POST", "/v3/material/getTypeNameAndSkuListByVerNum", EventType::MaterialList,
       [](ICloudClient* c) { c->materialList(1); }, false},
      {"getUpdateInfo", "POST", "/portal/index/get_version", EventType::UpdateInfo,
       [](ICloudClient* c) { c->getUpdateInfo(1); }, false},
      {"engineLatestVersion", "GET", "/v3/engine/getLatestVersion", EventType::EngineVersion,
       [](ICloudClient* c) { c->engineLatestVersion(); }, false},
      {"getMultiColorBoxInfo", "POST", "/v2/printer/getMultiColorBoxInfo", EventType::MultiColorBoxInfo,
       [](ICloudClient* c) { c->getMultiColorBoxInfo(1); }, false},
      {"feedback", "POST", "/portal/index/feedback", EventType::Feedback,
       [](ICloudClient* c) { c->feedback("u", "c"); }, true},
      {"clientReport", "POST", "/report", EventType::ClientReport,
       [&](ICloudClient* c) { c->clientReport(reportUrl.c_str(), "{}", 2); }, true},
  };
  standin::Reply cut = jsonReply(R"({"code":1,"msg":"ok","data":[]})", 200);
  cut.cutAfter = 4;
  standin::Reply text;
  text.contentType = "text/plain; charset=UTF-8";
  text.body = "{\"code\":1}";
  for (auto const& op : operations) {
    Failure const failures[] = {
        {"HTTP 500", jsonReply(R"({"code":1,"msg":"ok"})", 500), 0x200001F4, "Internal Server Error"},
        {"server code 2", jsonReply(R"({"code":2,"msg":"busy"})", 200), op.eventOnly ? 0x20000002 : 0x08000002, "busy"},
        {"server code 0", jsonReply(R"({"code":0,"msg":"no"})", 200), op.eventOnly ? 0x20000000 : 0x08000000, "no"},
        {"not JSON", jsonReply("<html>", 200), op.eventOnly ? 0x20000000 : 0x08000000, ""},
        {"plain text", text, op.eventOnly ? 0x20000000 : 0x08000000, ""},
        {"cut connection", cut, 0, nullptr},
    };
    for (auto const& f : failures) {
      SCOPED_TRACE(std::string(op.name) + ": " + f.name);
      cloud.reset();
      cloud.route(op.method, op.path, f.reply);
      cloud_setupApi(nullptr, 0);
      cloud_setPrefix(cloud.url("/").c_str());
      Host host;
      ICloudClient* client = cloud_newCloudClient(&host, nullptr);
      client->config()->updateToken("tok", 0);
      op.call(client);
      ASSERT_TRUE(host.waitCalls(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      client->release();
      ASSERT_EQ(host.calls(), 1u);
      ASSERT_EQ(host.events.size(), 1u);
      auto const& e = host.events.front();
      EXPECT_EQ(e.type, op.type);
      EXPECT_EQ(e.isError, 1);
      if (f.code) {
        EXPECT_EQ(e.code, f.code) << std::hex << e.code;
      } else {
        EXPECT_EQ(e.code & 0x08000000, 0x08000000) << std::hex << e.code;
        EXPECT_GT(e.code & 0x3FFFFFF, 0) << std::hex << e.code;
        EXPECT_LT(e.code & 0x3FFFFFF, 100) << std::hex << e.code;
      }
      if (f.msg) EXPECT_EQ(e.msg, f.msg);
      EXPECT_TRUE(e.values.empty());
    }
  }
  cloud_setPrefix("");
}

TEST_F(ServiceReplies, FeedbackAndReportSuccessIsAnEventToo) {
  cloud.route("*", "/*", json(R"({"code":1,"msg":"thanks"})"));
  std::string const url = cloud.url("/report");
  client->feedback(nullptr, "c");
  waitCalls(1);
  client->clientReport(url.c_str(), "{}", 2);
  waitCalls(2);
  ASSERT_EQ(host.events.size(), 2u);
  for (auto const& e : host.events) {
    EXPECT_EQ(e.isError, 0);
    EXPECT_EQ(e.code, 0x20000001);
    EXPECT_EQ(e.msg, "thanks");
    EXPECT_TRUE(e.values.empty());
  }
  EXPECT_EQ(host.events[0].type, EventType::Feedback);
  EXPECT_EQ(host.events[1].type, EventType::ClientReport);
}
