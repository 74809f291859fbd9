// Lookups in both directions, with the rows that repeat a name or a number.
#include <skypush/skypush_constant.h>

#include <tracekit/capture.h>

#include <gtest/gtest.h>

#include <string>

using namespace Velmorin::SkyPush;
using velmorin::logger::testing::scoped_capture;

namespace {

TEST(Vocabulary, EventNames) {
  struct Case {
    const char* name;
    int event;
  };
  Case const cases[] = {{"file", 1},       {"tempature", 4}, {"zoff", 8},        {"wifi", 16},
                        {"lastWill", 15},  {"info", 14},     {"MQTT", 20},       {"peripherie", 30},
                        {"Print", 0},      {"", 0},          {"temperature", 0}, {nullptr, 0}};
  for (auto const& c : cases) EXPECT_EQ(EventToEnum(c.name), c.event) << (c.name ? c.name : "null");

  EXPECT_STREQ(EnumToEvent(static_cast<CloudEventType>(8)), "zoff");
  EXPECT_STREQ(EnumToEvent(static_cast<CloudEventType>(22)), "zoff");
  EXPECT_STREQ(EnumToEvent(static_cast<CloudEventType>(20)), "MQTT");
  EXPECT_EQ(EnumToEvent(static_cast<CloudEventType>(0)), nullptr);
  EXPECT_EQ(EnumToEvent(static_cast<CloudEventType>(31)), nullptr);
}

TEST(Vocabulary, UnknownEventIsWarned) {
  scoped_capture capture(velmorin::logger::warn);
  EXPECT_EQ(EventToEnum("Print"), 0);
  EXPECT_EQ(EventToEnum(""), 0);
  auto const records = capture.records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].text, "未知道事件:Print");
  EXPECT_EQ(records[0].level, velmorin::logger::warn);
  EXPECT_EQ(records[0].logger, "skypush");
}

TEST(Vocabulary, ActionsAreNamedByEventAndText) {
  struct Case {
    int event;
    const char* name;
    int action;
  };
  Case const cases[] = {
      {2, "query", 107},         {28, "query", 2101},      {4, "query", 0},         {30, "query", 2300},
      {19, "update-success", 1102}, {19, "updateSuccessProcessed", 1102}, {19, "update-failed", 1103},
      {19, "cancel", 0},         {22, "move", 1400},       {8, "move", 0},          {26, "set", 1801},
      {5, "set", 1301},          {11, "BUSY", 201},        {11, "busy", 0},         {13, "queryInfo", 1900},
      {27, "autoUpdateInfo", 2008}, {2, nullptr, 0},
  };
  for (auto const& c : cases)
    EXPECT_EQ(ActionToEnum(static_cast<CloudEventType>(c.event), c.name), c.action)
        << c.event << "/" << (c.name ? c.name : "null");
}

TEST(Vocabulary, ActionNumbersGiveTheirFirstRow) {
  struct Case {
    int action;
    const char* name;
  };
  Case const cases[] = {{1102, "updateSuccessProcessed"}, {1103, "updateFailedProcessed"}, {1106, "download-failed"},
                        {107, "query"},                   {2101, "query"},                 {1900, "queryInfo"},
                        {0, nullptr},                     {9999, nullptr}};
  for (auto const& c : cases) {
    const char* name = EnumToAction(static_cast<CloudActionType>(c.action));
    if (c.name == nullptr)
      EXPECT_EQ(name, nullptr) << c.action;
    else
      EXPECT_STREQ(name, c.name) << c.action;
  }
}

}  // namespace
