// Set-up, router life, topics, name lookups and the answers to null arguments.
#include "recording_handler.h"

#include <devlink/devlink.h>

#include <tracekit/capture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using velmorin::logger::testing::registered_loggers;
using velmorin::logger::testing::scoped_capture;

TEST(Setup, RegistersTheLoggerAndWritesNothing) {
  // The capture starts before SetupMach and is read after ShutdownMach, so a record written by
  // either call would fail the test.
  scoped_capture capture;
  EXPECT_EQ(SetupMach(), 1);
  // The names are taken between set-up and shutdown, while the logger has to be registered.
  auto const names = registered_loggers();
  EXPECT_NE(std::find(names.begin(), names.end(), "devlink"), names.end());
  ShutdownMach();
  EXPECT_TRUE(capture.records().empty());
}

TEST(Router, OnlyTheFilamentTypeGetsARouter) {
  // The handler is declared first and the router destroyed by hand, so the router never outlives
  // the handler it was given.
  devlink::testing::RecordingHandler handler;
  MachineMqttProtocol* router = CreateMachineInstance(1, &handler);
  EXPECT_NE(router, nullptr);
  DestroyMachineInstance(router);
  for (int type : {0, 2, 3, -1}) EXPECT_EQ(CreateMachineInstance(type, &handler), nullptr) << type;
}

TEST(Router, NullArgumentsAreRefused) {
  devlink::testing::RouterFixture f;
  char const payload[] = R"({"type":"status","action":"workReport","state":"busy"})";
  EXPECT_EQ(CreateMachineInstance(1, nullptr), nullptr);
  // The size leaves out the literal's terminating NUL. The same payload is accepted three lines
  // further down, which shows that the null argument alone causes each refusal.
  EXPECT_FALSE(PushMessage(nullptr, "t", payload, sizeof payload - 1));
  EXPECT_FALSE(PushMessage(f.router, nullptr, payload, sizeof payload - 1));
  EXPECT_FALSE(PushMessage(f.router, "t", nullptr, sizeof payload - 1));
  EXPECT_TRUE(PushMessage(f.router, "t", payload, sizeof payload - 1));
  // Nothing can be checked about these two calls except that they return.
  DestroyMachineInstance(nullptr);
  MachFree(nullptr);
}

// ---- topics ----

struct TopicCase {
  int kind;
  char const* first;
  char const* second;
  char const* third;
  char const* expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the expected topic for a case
// instead of the raw bytes of the struct.
void PrintTo(TopicCase const& c, std::ostream* os) { *os << c.expected; }

class Topic : public ::testing::TestWithParam<TopicCase> {};

TEST_P(Topic, IsBuiltFromItsTemplate) {
  auto const& c = GetParam();
  char* out = nullptr;
  ASSERT_TRUE(CreateTopic(&out, c.first, c.second, c.third, c.kind));
  EXPECT_STREQ(out, c.expected);
  MachFree(out);
}

// Kind 2 places all three parts, while kind 1 drops the third and ends in the MQTT wildcard #.
// Empty parts are allowed: three of them leave only the slashes, so printer/ becomes printer///.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Topic,
    ::testing::Values(TopicCase{2, "A", "B", "C", "velmorin/velmorinCloud/v1/slicer/printer/A/B/C"},
                      TopicCase{1, "A", "B", "ignored", "velmorin/velmorinCloud/v1/printer/public/A/B/#"},
                      TopicCase{2, "", "", "", "velmorin/velmorinCloud/v1/slicer/printer///"}));

// An id from a LAN reply must not add levels or wildcards to a topic, nor break its line.
TEST(Topic, PartsThatWouldChangeTheTopicAreRefused) {
  // Besides separators, wildcards and ASCII control bytes, the list holds U+0085, a control
  // character in two bytes, a UTF-8 sequence cut short, and C0 AF, an overlong form of the slash.
  for (char const* bad : {"a/b", "+", "#", "dev\r", "dev\nX", "/", "x+y", "dev\x01", "\xC2\x85", "\xC3", "\xC0\xAF"}) {
    char sentinel = 0;
    char* out = &sentinel;
    EXPECT_FALSE(CreateTopic(&out, bad, "B", "C", 2)) << bad;
    EXPECT_FALSE(CreateTopic(&out, "A", bad, "C", 2)) << bad;
    EXPECT_FALSE(CreateTopic(&out, "A", "B", bad, 2)) << bad;
    EXPECT_FALSE(CreateTopic(&out, bad, "B", "", 1)) << bad;
    EXPECT_FALSE(CreateTopic(&out, "A", bad, "", 1)) << bad;
    // This must come before the accepted call below, which replaces out.
    EXPECT_EQ(out, &sentinel) << bad;
    // The part a kind does not use is not looked at.
    ASSERT_TRUE(CreateTopic(&out, "A", "B", bad, 1)) << bad;
    EXPECT_STREQ(out, "velmorin/velmorinCloud/v1/printer/public/A/B/#");
    MachFree(out);
  }
}

// A broker takes topics of at most 65,535 bytes and ends the connection of a client that names
// a longer one.
TEST(Topic, ATopicLongerThanABrokerTakesIsRefused) {
  std::string const prefix = "velmorin/velmorinCloud/v1/slicer/printer/A/B/";
  // The prefix takes 45 bytes, so 65,490 letters bring the topic to exactly 65,535, the longest
  // one accepted.
  std::string const longest(65535 - prefix.size(), 'c');
  char* out = nullptr;
  ASSERT_TRUE(CreateTopic(&out, "A", "B", longest.c_str(), 2));
  EXPECT_EQ(std::strlen(out), 65535u);
  MachFree(out);

  char sentinel = 0;
  out = &sentinel;
  // One more letter makes 65,536 bytes, the first length to be refused.
  std::string const oneMore = longest + "c";
  EXPECT_FALSE(CreateTopic(&out, "A", "B", oneMore.c_str(), 2));
  std::string const mebibyte(1 << 20, 'd');
  // The limit also holds for the other template and for a part in another position.
  EXPECT_FALSE(CreateTopic(&out, mebibyte.c_str(), "B", "", 1));
  EXPECT_EQ(out, &sentinel);
}

TEST(Topic, NullPartsAreRefusedAndOtherKindsLeaveOutAlone) {
  char sentinel = 0;
  char* out = &sentinel;
  // A null third part is refused for kind 1 too, although its content would not be looked at.
  EXPECT_FALSE(CreateTopic(&out, "A", "B", nullptr, 1));
  EXPECT_FALSE(CreateTopic(&out, nullptr, "B", "C", 2));
  EXPECT_FALSE(CreateTopic(&out, "A", nullptr, "C", 2));
  EXPECT_FALSE(CreateTopic(nullptr, "A", "B", "C", 2));
  EXPECT_EQ(out, &sentinel);
  // Kinds without a template answer true but write nothing. A true answer alone therefore does not
  // mean that out was set, and a caller should give it a known value first.
  EXPECT_TRUE(CreateTopic(&out, "A", "B", "C", 3));
  EXPECT_TRUE(CreateTopic(&out, "A", "B", "C", 0));
  EXPECT_EQ(out, &sentinel);
}

// ---- name lookups ----

TEST(Vocabulary, EventsResolveFromTheFirstMatchingRow) {
  // Rows 8 and 22 share the name zoff. Both numbers give that name, but the name gives only 8, so
  // 22 does not survive a round trip.
  EXPECT_EQ(MachEventToEnum("zoff"), 8);
  EXPECT_STREQ(MachEnumToEvent(22), "zoff");
  EXPECT_STREQ(MachEnumToEvent(8), "zoff");
  EXPECT_EQ(MachEventToEnum("MQTT"), 20);
  EXPECT_EQ(MachEventToEnum("file"), 1);
  // Matching is by exact case, and 0 is the answer for an unknown, empty or null name.
  EXPECT_EQ(MachEventToEnum("Zoff"), 0);
  EXPECT_EQ(MachEventToEnum(""), 0);
  EXPECT_EQ(MachEventToEnum(nullptr), 0);
  EXPECT_EQ(MachEnumToEvent(0), nullptr);
  EXPECT_EQ(MachEnumToEvent(31), nullptr);
}

TEST(Vocabulary, ActionsDifferFromTheCloudInTwoRows) {
  // These lines pin single rows: event 28 knows control but not query, and 2101 has no name.
  EXPECT_EQ(MachActionToEnum(14, "report"), 2400);
  EXPECT_EQ(MachActionToEnum(28, "query"), 0);
  EXPECT_EQ(MachActionToEnum(28, "control"), 2100);
  EXPECT_EQ(MachEnumToAction(2101), nullptr);
  EXPECT_STREQ(MachEnumToAction(2400), "report");
}

TEST(Vocabulary, ActionsAreFoundByEventAndName) {
  // The two directions use different spellings: 1102 gives updateSuccessProcessed, while
  // update-success under event 19 gives 1102.
  EXPECT_STREQ(MachEnumToAction(1102), "updateSuccessProcessed");
  EXPECT_STREQ(MachEnumToAction(1103), "updateFailedProcessed");
  EXPECT_EQ(MachActionToEnum(19, "update-success"), 1102);
  // An action name means nothing without its event: query is 107 under event 2, 802 under 3, 2300
  // under 30 and unknown under 4.
  EXPECT_EQ(MachActionToEnum(2, "query"), 107);
  EXPECT_EQ(MachActionToEnum(3, "query"), 802);
  EXPECT_EQ(MachActionToEnum(30, "query"), 2300);
  EXPECT_EQ(MachActionToEnum(4, "query"), 0);
  // The action move belongs to 22 only. Looking up zoff by name gives 8, and move under 8 gives 0.
  EXPECT_EQ(MachActionToEnum(22, "move"), 1400);
  EXPECT_EQ(MachActionToEnum(8, "move"), 0);
  EXPECT_EQ(MachActionToEnum(1, "listUdisk"), 1);
  EXPECT_EQ(MachActionToEnum(20, "PUBLISH"), 504);
  EXPECT_EQ(MachActionToEnum(2, nullptr), 0);
  EXPECT_EQ(MachEnumToAction(0), nullptr);
}

}  // namespace
