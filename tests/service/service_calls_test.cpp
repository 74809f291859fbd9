// The service and reference-data calls end to end against the stand-in cloud.
#include "cloud_fixture.h"

#include <common/content_type.h>

#include <functional>
#include <set>
#include <string>

using servicetest::CloudTest;
using servicetest::Failure;
using servicetest::kForm;
using servicetest::kJson;
using servicetest::kTokenExpired;
using servicetest::Operation;
using servicetest::WireCase;

class ServiceWire : public CloudTest {};

// Each row pairs a call with the method, path, content type and body expected on the wire. The
// flag of countries chooses the path only, since both rows send is_home=0. The feedback values are
// percent-encoded, because a raw & or = in "x&y=z" would split the form into other fields; a null
// user leaves the username field out altogether.
TEST_F(ServiceWire, EveryCallSendsItsRequest) {
  WireCase const cases[] = {
      {"countries", [](ICloudClient* c) { c->countries(false); }, "POST", "/portal/index/country", kForm,
       "is_home=0"},
      {"countries hot", [](ICloudClient* c) { c->countries(true); }, "POST", "/portal/index/country_hot", kForm,
       "is_home=0"},
      {"getRegion", [](ICloudClient* c) { c->getRegion(); }, "GET", "/user/public/getIpAddress", nullptr, ""},
      {"reasons", [](ICloudClient* c) { c->reasons(); }, "GET", "/portal/index/reason", nullptr, ""},
      {"materialList", [](ICloudClient* c) { EXPECT_TRUE(c->materialList(-3)); }, "POST",
       "/v3/material/getTypeNameAndSkuListByVerNum", kJson, R"({"ver_num":-3})"},
      {"getUpdateInfo", [](ICloudClient* c) { c->getUpdateInfo(120); }, "POST", "/portal/index/get_version", kJson,
       R"({"platform":10,"version_code":120})"},
      {"engineLatestVersion", [](ICloudClient* c) { c->engineLatestVersion(); }, "GET",
       "/v3/engine/getLatestVersion?", nullptr, ""},
      {"getMultiColorBoxInfo", [](ICloudClient* c) { c->getMultiColorBoxInfo(-7); }, "POST",
       "/v2/printer/getMultiColorBoxInfo", kForm, "id=-7"},
      {"feedback", [](ICloudClient* c) { c->feedback("a b", "x&y=z"); }, "POST", "/portal/index/feedback", kForm,
       "content=x%26y%3Dz&username=a%20b"},
      {"feedback without user", [](ICloudClient* c) { c->feedback(nullptr, "hi"); }, "POST",
       "/portal/index/feedback", kForm, "content=hi"},
      {"clientReport",
       [this](ICloudClient* c) {
         // The length passed with the report decides what is sent: {"k":1} is 7 characters long,
         // so "trailing" must not appear in the body.
         std::string const url = cloud.url("/report/in?x=1", standin::Listener::Http, "localhost");
         c->clientReport(url.c_str(), "{\"k\":1}trailing", 7);
       },
       "POST", "/report/in?x=1", kJson, "{\"k\":1}", false},
  };
  checkWire(cases, "tok-abc", [](WireCase const& c, standin::RecordedRequest const& r) {
    // Every request is signed, the client report to the host's own URL too; the token held goes
    // with every call to the service, needed or not, and never to the host's URL.
    EXPECT_TRUE(r.header("XX-Nonce").has_value());
    EXPECT_TRUE(r.header("XX-Timestamp").has_value());
    // Only the length of the signature is checked, not its value; a missing header becomes an
    // empty text of size 0 and fails here.
    EXPECT_EQ(r.header("XX-Signature").value_or("").size(), 32u);
    // The false that ends the clientReport row arrives here as c.token.
    if (!c.token) EXPECT_FALSE(r.header("XX-Token").has_value());
  });
}

// The device name picks the platform number in the body: "pc" gives 0 and "pcf", in whatever case,
// gives 10.
TEST_F(ServiceWire, UpdateInfoNamesThePlatformByDevice) {
  cloud.route("*", "/*", json(R"({"code":1,"data":{}})"));
  client->config()->setDevice("pc");
  client->getUpdateInfo(5);
  // The first call is finished before the device changes, so its body can only come from "pc".
  waitCalls(1);
  client->config()->setDevice("PCF");  // lower-cased: the same as "pcf"
  client->getUpdateInfo(6);
  waitCalls(2);
  auto const requests = cloud.requestsTo("/portal/index/get_version");
  ASSERT_EQ(requests.size(), 2u);
  // A set lets both bodies be checked without relying on the order in which the requests were
  // recorded.
  std::set<std::string> bodies{requests[0].body, requests[1].body};
  EXPECT_TRUE(bodies.count(R"({"platform":0,"version_code":5})"));
  EXPECT_TRUE(bodies.count(R"({"platform":10,"version_code":6})"));
}

// A version number of 0 is refused with false, though -3 is accepted in the wire test above.
// Feedback without content, empty or null, is dropped silently: the host gets no callback, not
// even an error event.
TEST_F(ServiceWire, CallsThatSendNothing) {
  cloud.route("*", "/*", json(R"({"code":1})"));
  EXPECT_FALSE(client->materialList(0));
  client->feedback("u", "");
  client->feedback("u", nullptr);
  // There is no callback to wait for, so a fixed pause gives a wrongly sent request time to show
  // up.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(cloud.requests().empty());
  EXPECT_EQ(host.calls(), 0u);
}

TEST_F(ServiceWire, MultiColorBoxWithoutTokenIsAnsweredInsideTheCall) {
  client->config()->updateToken("t", 0);
  // Null clears the token set just before, so the client has held one but has none when the call
  // is made.
  client->config()->updateToken(nullptr, 0);
  // The answer comes during the call itself, so a host must be ready for its callback before
  // getMultiColorBoxInfo returns.
  expectAnsweredInside([](ICloudClient* c) { c->getMultiColorBoxInfo(1); }, EventType::MultiColorBoxInfo,
                       kTokenExpired);
  EXPECT_EQ(client->loginState(), LoginState::LoggedOut);
  EXPECT_TRUE(cloud.requests().empty());
}

class ServiceReplies : public CloudTest {};

// The broken text item is passed on as a blank record and counted, so the host gets 3 countries,
// not 2. Texts are checked after the callbacks have returned.
TEST_F(ServiceReplies, ListsReachTheHostAndSurviveTheCallback) {
  cloud.route("POST", "/portal/index/country", json(R"({"code":1,"data":[
      {"id":86,"hot":1,"code":"CN","name":"China","code2":"CHN","name_cn":"c","tag":"t","prefix":"+86","idn":"i"},
      "broken",{"id":49,"code":49,"name":"Germany"}]})"));
  cloud.route("GET", "/portal/index/reason", json(R"({"code":1,"data":[{"id":1,"reason":2,"desc":"d"}]})"));
  cloud.route("POST", "/v3/material/getTypeNameAndSkuListByVerNum", json(R"({"code":1,"data":[]})"));
  client->countries(false);
  client->reasons();
  client->materialList(2);
  // The three answers may come in any order; the checks below look at each kind of answer on its
  // own.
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
  // An empty list is still answered: one callback with a count of 0, so the host isn't left
  // waiting.
  EXPECT_EQ(host.materials.counts, std::vector<unsigned>{0});
  // Calls that deliver data report success through their own callback alone, without an event.
  EXPECT_TRUE(host.events.empty());
}

TEST_F(ServiceReplies, RecordsReachTheHostAndSurviveTheCallback) {
  cloud.route("GET", "/user/public/getIpAddress", json(R"({"code":1,"data":{"country":"DE","city":"B"}})"));
  cloud.route("POST", "/portal/index/get_version",
              json(R"({"code":1,"data":{"id":7,"size":"3 MB","content":["a","b"],"create_time":"x"}})"));
  // The route is given without the "?" that ends this call's path on the wire.
  cloud.route("GET", "/v3/engine/getLatestVersion",
              json(R"({"code":1,"data":{"id":2,"param_version":"p","create_time":5}})"));
  cloud.route("POST", "/v2/printer/getMultiColorBoxInfo", json(R"({"code":1,"data":[
      {"id":1,"slots":[{"index":0,"sku":"S","type":"PLA","color":[1,2,3,4]}]},5]})"));
  // Without a token getMultiColorBoxInfo would be answered locally and the route above never
  // reached.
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
  // create_time is a number in the update record but a text in the engine record. Each reply sends
  // the other kind, so one reads 0 and the other null.
  EXPECT_EQ(update.create_time, 0);
  ASSERT_EQ(host.engines.items.size(), 1u);
  EXPECT_STREQ(host.engines.items[0].param_version, "p");
  EXPECT_EQ(host.engines.items[0].create_time, nullptr);
  EXPECT_EQ(host.boxes.counts, std::vector<unsigned>{2});
  // The id handed to the host is the 42 it asked for, not the id 1 of the box in the reply.
  EXPECT_EQ(host.boxes.ids, std::vector<int>{42});
  ASSERT_EQ(host.boxes.items.size(), 2u);
  EXPECT_EQ(host.boxes.items[0].loaded_slot, 0);
  ASSERT_EQ(host.boxes.items[0].slots.count, 1u);
  EXPECT_STREQ(host.boxes.items[0].slots.data[0].type, "PLA");
  // The fourth number, alpha, goes to the top byte: [1,2,3,4] packs to 0x04010203.
  EXPECT_EQ(static_cast<std::uint32_t>(host.boxes.items[0].slots.data[0].color), 0x04010203u);
  // The second item is the number 5, so it keeps the starting -1, while the first box, an object
  // without loaded_slot, reads 0.
  EXPECT_EQ(host.boxes.items[1].loaded_slot, -1);
  EXPECT_TRUE(host.events.empty());
}

// With no box in the reply, the id passed to the callback is the host's only way to tell which
// request the empty list answers.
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
    // The host's call count keeps growing over the loop, so each round waits for one more than it
    // found.
    std::size_t const before = host.calls();
    client->reasons();
    waitCalls(before + 1);
  }
  EXPECT_TRUE(host.events.empty());
  // One item per type must have arrived, 4 in all; a type that was not recognised would give an
  // event in place of its item.
  ASSERT_EQ(host.reasons.items.size(), std::size(types));
  for (auto const& r : host.reasons.items) EXPECT_EQ(r.reason, 4);
}

// Every failure of every call ends in exactly one error event of the call's type.
class ServiceFailures : public CloudTest {};

TEST_F(ServiceFailures, ExactlyOneEventWithItsCodeWord) {
  // One operation captures this string by reference and passes its c_str(), so it must live until
  // expectFailures returns.
  std::string const reportUrl = cloud.url("/report");
  // feedback and clientReport answer with an event only.
  Operation const operations[] = {
      {"countries", "POST", "/portal/index/country", EventType::Countries,
       [](ICloudClient* c) { c->countries(false); }},
      {"getRegion", "GET", "/user/public/getIpAddress", EventType::Region, [](ICloudClient* c) { c->getRegion(); }},
      {"reasons", "GET", "/portal/index/reason", EventType::Reasons, [](ICloudClient* c) { c->reasons(); }},
      {"materialList", "POST", "/v3/material/getTypeNameAndSkuListByVerNum", EventType::MaterialList,
       [](ICloudClient* c) { c->materialList(1); }},
      {"getUpdateInfo", "POST", "/portal/index/get_version", EventType::UpdateInfo,
       [](ICloudClient* c) { c->getUpdateInfo(1); }},
      {"engineLatestVersion", "GET", "/v3/engine/getLatestVersion", EventType::EngineVersion,
       [](ICloudClient* c) { c->engineLatestVersion(); }},
      {"getMultiColorBoxInfo", "POST", "/v2/printer/getMultiColorBoxInfo", EventType::MultiColorBoxInfo,
       [](ICloudClient* c) { c->getMultiColorBoxInfo(1); }},
      {"feedback", "POST", "/portal/index/feedback", EventType::Feedback,
       [](ICloudClient* c) { c->feedback("u", "c"); }, true},
      {"clientReport", "POST", "/report", EventType::ClientReport,
       [&](ICloudClient* c) { c->clientReport(reportUrl.c_str(), "{}", 2); }, true},
  };
  standin::Reply cut = json(R"({"code":1,"msg":"ok","data":[]})");
  // The reply would succeed if it arrived whole, so the failure comes from the cut alone.
  cut.cutAfter = 4;
  standin::Reply text;
  text.contentType = "text/plain; charset=UTF-8";
  // This body would read as code 1, a success, if it were decoded; the plain text type alone must
  // make the call fail.
  text.body = "{\"code\":1}";
  // The low digits of a code carry the number behind it: 0x1F4 is 500, and 0x08000002 ends in the
  // server's code 2. For HTTP 500 the message is the status text, not the "ok" of the body. Bodies
  // that are not decoded count as code 0 with an empty message. Several rows hold a second code
  // with the same low digits but another high part, the one also seen in the feedback success code
  // 0x20000001.
  Failure const failures[] = {
      {"HTTP 500", json(R"({"code":1,"msg":"ok"})", 500), 0x200001F4, "Internal Server Error"},
      {"server code 2", json(R"({"code":2,"msg":"busy"})"), 0x08000002, "busy", 0x20000002},
      {"server code 0", json(R"({"code":0,"msg":"no"})"), 0x08000000, "no", 0x20000000},
      {"not JSON", json("<html>"), 0x08000000, "", 0x20000000},
      {"plain text", text, 0x08000000, "", 0x20000000},
      {"cut connection", cut, 0, nullptr},
  };
  expectFailures(operations, failures);
}

// These two calls have no data to deliver, so their success is an event as well, and isError is
// what separates it from a failure. The code ends in the server's 1 and the message is the
// server's own "thanks".
TEST_F(ServiceReplies, FeedbackAndReportSuccessIsAnEventToo) {
  cloud.route("*", "/*", json(R"({"code":1,"msg":"thanks"})"));
  std::string const url = cloud.url("/report");
  client->feedback(nullptr, "c");
  // Waiting here fixes the order of the two events, which the checks at the end rely on.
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
