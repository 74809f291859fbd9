// The receive path: what reaches a route, what is dropped and with which line, and that nothing
// thrown by a route escapes PushMessage.
#include "support.h"

#include <boost/json/error.hpp>

#include <gtest/gtest.h>

using namespace skypush_test;
using velmorin::logger::testing::scoped_capture;

namespace {

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() : router(Velmorin::SkyPush::FDM, fakeHandler(), fakeClock) {
    router.register_handler("print/start/printing", recorder.route());
    router.register_handler("video/startCapture/pushFailed", recorder.route(false));
  }
  Recorder recorder;
  HandlerRouter router;
};

TEST_F(RouterTest, RoutedMessageCarriesTheDecodedEnvelope) {
  std::string const topic = topicFor("DEV42");
  std::string const payload =
      R"({"type":"print","action":"start","state":"printing","timestamp":5,"code":200,"msg":"hi","msgid":"id-7"})";
  ASSERT_TRUE(push(router, topic, payload));
  auto const got = recorder.deliveries();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].event, Velmorin::SkyPush::EVENT_PRINT);
  EXPECT_EQ(got[0].action, Velmorin::SkyPush::ACTION_PRINT_START);
  EXPECT_EQ(got[0].isError, 0);
  EXPECT_EQ(got[0].code, 200);
  EXPECT_EQ(got[0].msg, "hi");
  EXPECT_EQ(got[0].msgid, "id-7");
  EXPECT_EQ(got[0].state, "printing");
  EXPECT_EQ(got[0].topic, topic);
  EXPECT_EQ(got[0].device, "DEV42");
  EXPECT_EQ(got[0].handler, fakeHandler());
  // Without "data" the route gets the whole message.
  EXPECT_EQ(got[0].data, payload);
}

TEST_F(RouterTest, RouteGetsDataWhenPresentAndNotNullElseTheWholeMessage) {
  struct Case {
    const char* extra;
    const char* expected;  // null: the whole message
  };
  Case const cases[] = {
      {R"(,"data":{"progress":3})", R"({"progress":3})"},
      {R"(,"data":12)", "12"},
      {R"(,"data":"text")", R"("text")"},
      {R"(,"data":null)", nullptr},
  };
  long long time = 1;
  for (auto const& c : cases) {
    std::string const payload = envelope("print", "start", "printing", ++time, c.extra);
    ASSERT_TRUE(push(router, topicFor("D"), payload)) << c.extra;
    EXPECT_EQ(recorder.deliveries().back().data, c.expected ? c.expected : payload) << c.extra;
  }
}

TEST_F(RouterTest, CodeBeyond32BitsIsAnErrorWithItsLowBits) {
  struct Case {
    const char* code;
    int isError;
    int low;
  };
  Case const cases[] = {{"200", 0, 200}, {"4294967496", 1, 200}, {"-1", 1, -1}, {"500", 1, 500}};
  long long time = 1;
  for (auto const& c : cases) {
    std::string const payload = R"({"type":"print","action":"start","state":"printing","timestamp":)" +
                                std::to_string(++time) + R"(,"code":)" + c.code + "}";
    ASSERT_TRUE(push(router, topicFor("D"), payload)) << c.code;
    EXPECT_EQ(recorder.deliveries().back().isError, c.isError) << c.code;
    EXPECT_EQ(recorder.deliveries().back().code, c.low) << c.code;
  }
}

TEST_F(RouterTest, DroppedMessagesSayWhy) {
  struct Case {
    std::string name;
    std::string topic;
    std::string payload;
    std::string line;
    int level;
  };
  std::string const dev = topicFor("D");
  Case const cases[] = {
      {"empty object", dev, "{}", "type is empty", 0},
      {"array", dev, "[1,2]", "type is empty", 0},
      {"not json", dev, "{\"type\":", "parse_json failed for", 4},
      {"trailing comma", dev, R"({"type":"print",})", "parse json error:", 0},
      {"comment", dev, "/*x*/{}", "parse_json failed for", 4},
      {"unknown type", dev, envelope("nosuch", "start", "printing"), "unrecognized event type:" + dev, 0},
      {"action of another event", dev, envelope("zoff", "move", "done"), "unrecognized event type:", 0},
      {"no device", "velmorin/velmorinCloud/v1/printer/public/M1/D", envelope("print", "start", "printing"),
       "PushMessage failed for", 4},
      {"short topic", "velmorin/velmorinCloud/v1/printer/public", envelope("print", "start", "printing"),
       "PushMessage failed for", 4},
      {"no route", dev, envelope("print", "start", "paused"), "unregister event: print/start/paused from topic:", 0},
      {"route says no", dev, envelope("video", "startCapture", "pushFailed"), "processing failed", 0},
  };
  for (auto const& c : cases) {
    scoped_capture capture;
    EXPECT_FALSE(push(router, c.topic, c.payload)) << c.name;
    EXPECT_TRUE(logged(capture.records(), c.line, c.level)) << c.name;
  }
  // Only the route that declined was reached.
  EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(RouterTest, PayloadIsExactlyLengthBytes) {
  std::string const good = envelope("print", "start", "printing");
  // Bytes after the given length are not part of the message...
  std::string const buffer = good + "garbage";
  EXPECT_TRUE(Velmorin::SkyPush::PushMessage(&router, topicFor("A").c_str(), buffer.data(),
                                             static_cast<std::uint32_t>(good.size())));
  // ...and a NUL inside the length does not end it.
  std::string withNul = good;
  withNul += '\0';
  withNul += "}";
  EXPECT_FALSE(push(router, topicFor("B"), withNul));
  EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(RouterTest, WrongKindsInTheEnvelopeAreDefaultedAndLogged) {
  scoped_capture capture;
  // msg is a number, timestamp negative, code fractional: the message still routes.
  std::string const payload =
      R"({"type":"print","action":"start","state":"printing","msg":5,"timestamp":-3,"code":1.5})";
  ASSERT_TRUE(push(router, topicFor("D"), payload));
  auto const records = capture.records();
  // The number is the JSON library's own code for "not a string".
  auto const notString = std::to_string(static_cast<int>(boost::json::error::not_string));
  EXPECT_TRUE(logged(records, "json_to_value failed,errno=" + notString + ", msg=value is not a string,kind=2", 4));
  EXPECT_TRUE(logged(records, "to_number failed, err=not exact,kind=2,range:[0,18446744073709551615]", 3));
  EXPECT_TRUE(logged(records, "to_number failed, err=not exact,kind=4,range:[-9223372036854775808,9223372036854775807]", 3));
  auto const got = recorder.deliveries().back();
  EXPECT_EQ(got.msg, "");
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.isError, 1);
}

TEST_F(RouterTest, RouteThatThrowsIsCaughtWhateverItThrows) {
  router.register_handler("axis/move/done", [](auto const&, SkyPushEvent const&, SkyPushHandler*) -> bool {
    throw std::runtime_error("route broke");
  });
  router.register_handler("axis/query/done",
                          [](auto const&, SkyPushEvent const&, SkyPushHandler*) -> bool { throw 42; });
  scoped_capture capture(velmorin::logger::err);
  std::string const payload = envelope("axis", "move", "done");
  EXPECT_FALSE(push(router, topicFor("D"), payload));
  EXPECT_TRUE(logged(capture.records(), "PushMessage failed for route broke: plyload:" + payload, 4));
  EXPECT_FALSE(push(router, topicFor("D"), envelope("axis", "query", "done", 2)));
  EXPECT_TRUE(logged(capture.records(), "PushMessage failed for", 4));
  // The event's texts are released on the throw (LeakSanitizer would report them).
}

// A broken message of a megabyte, at error level, writes its first KiB and its size, not a
// megabyte of log: whether it fails to parse, names no device or its route throws.
TEST_F(RouterTest, AFailingLargeMessageLogsItsFirstKiBAndItsSize) {
  router.register_handler("axis/move/done", [](auto const&, SkyPushEvent const&, SkyPushHandler*) -> bool {
    throw std::runtime_error("route broke");
  });
  std::string const padding = R"(,"pad":")" + std::string(1 << 20, 'p') + R"(")";
  struct Case {
    std::string name, topic, payload, line;
  } const cases[] = {
      {"not json", topicFor("D"), R"({"type":"print")" + padding, "parse_json failed for"},
      {"no device", "velmorin/velmorinCloud/v1/printer/public/M1/D", envelope("print", "start", "printing", 1, padding),
       "PushMessage failed for the topic holds no device"},
      {"route throws", topicFor("D"), envelope("axis", "move", "done", 1, padding), "PushMessage failed for route broke"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    scoped_capture capture(velmorin::logger::err);
    EXPECT_FALSE(push(router, c.topic, c.payload));
    auto const records = capture.records();
    ASSERT_EQ(records.size(), 1u);
    std::string const& line = records[0].text;
    EXPECT_NE(line.find(c.line), std::string::npos) << line.substr(0, 200);
    EXPECT_LT(line.size(), 1024u + 200u);
    EXPECT_NE(line.find(c.payload.substr(0, 1024) + "... (" + std::to_string(c.payload.size()) + " bytes)"),
              std::string::npos)
        << line.substr(0, 200);
  }
}

// The cut never splits a UTF-8 sequence: a character that would straddle the first KiB is left out
// whole, one that ends at the KiB stays.
TEST_F(RouterTest, TheCutOfALoggedPayloadKeepsUtf8Whole) {
  std::string const euro = "\xE2\x82\xAC";  // three bytes
  for (std::size_t before : {1021u, 1022u, 1023u}) {
    SCOPED_TRACE(before);
    std::string const payload = std::string(before, 'x') + euro + std::string(2000, 'y');  // no JSON
    scoped_capture capture(velmorin::logger::err);
    EXPECT_FALSE(push(router, topicFor("D"), payload));
    auto const records = capture.records();
    ASSERT_EQ(records.size(), 1u);
    std::string const shown = before + 3 <= 1024 ? std::string(before, 'x') + euro : std::string(before, 'x');
    EXPECT_NE(records[0].text.find(" : " + shown + "... ("), std::string::npos);
  }
}

TEST_F(RouterTest, KeyRegisteredTwiceKeepsTheFirstRoute) {
  Recorder second;
  scoped_capture capture(velmorin::logger::warn);
  EXPECT_FALSE(router.register_handler("print/start/printing", second.route()));
  EXPECT_TRUE(logged(capture.records(), "duplicate registration: print/start/printing", 3));
  ASSERT_TRUE(push(router, topicFor("D"), envelope("print", "start", "printing")));
  EXPECT_EQ(recorder.count(), 1u);
  EXPECT_EQ(second.count(), 0u);
}

TEST_F(RouterTest, TraceLinesOnlyWhenTracing) {
  {
    scoped_capture capture(velmorin::logger::warn);
    ASSERT_TRUE(push(router, topicFor("D"), envelope("print", "start", "printing", 1)));
    EXPECT_TRUE(capture.records().empty());
  }
  scoped_capture capture;
  ASSERT_TRUE(push(router, topicFor("D"), envelope("print", "start", "printing", 2)));
  auto const records = capture.records();
  EXPECT_TRUE(logged(records, ">>>>>>> ", 0));
  EXPECT_TRUE(logged(records, "recv topic:" + topicFor("D"), 0));
  EXPECT_TRUE(logged(records, "field=timestamp", 0));
}

}  // namespace
