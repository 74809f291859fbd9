// The tables as a router holds them: how many routes each family gets, the keys spelled as the
// printers spell them, and the registered keys that the vocabulary never lets through.

#include "push_fixture.h"

#include <skypush/protocol/router.h>

#include <tracekit/capture.h>

namespace skypush_reports {
namespace {

using ::testing::_;

using RoutedKeys = PushFixture;

// The expected counts are written as shared routes plus the family's own: 30 + 18 = 48 for FDM and
// 30 + 50 = 80 for LCD. A route added to or taken from either table has to be followed here.
TEST_F(RoutedKeys, EachFamilyHoldsTheCommonRoutesAndItsOwn) {
  struct Family {
    PrinterType type;
    std::size_t routes;
  };
  for (Family const family : {Family{PrinterType::FDM, 30 + 18}, Family{PrinterType::LCD, 30 + 50}}) {
    HandlerRouter* router = CreateInstance(family.type, &host);
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->routeCount(), family.routes);
    DestroyInstance(router);
  }
  // Values outside the two families, forced in by a cast, must give null and not some default
  // table.
  EXPECT_EQ(CreateInstance(static_cast<PrinterType>(0), &host), nullptr);
  EXPECT_EQ(CreateInstance(static_cast<PrinterType>(3), &host), nullptr);
}

TEST_F(RoutedKeys, KeysAreTheFirmwaresOwnSpellings) {
  HandlerRouter* fdm = CreateInstance(PrinterType::FDM, &host);
  HandlerRouter* lcd = CreateInstance(PrinterType::LCD, &host);
  // Route lookup compares keys byte for byte, so these odd spellings, inner blanks and capitals
  // are part of what the printers send and have to stay as they are.
  for (char const* key : {"ota/update/uupdate-failed", "tempature/auto/done", "print/stop/stoped",
                          "print/query/non - Task", "airpurifier/resetFilterElement/success"}) {
    EXPECT_TRUE(lcd->hasRoute(key)) << key;
  }
  // The corrected spellings must miss. The last one differs from its registered twin only in the
  // letter case of "Task".
  for (char const* key : {"ota/update/update-failed", "print/stop/stopped", "temperature/auto/done",
                          "print/query/non - task"}) {
    EXPECT_FALSE(lcd->hasRoute(key)) << key;
  }
  EXPECT_TRUE(fdm->hasRoute("zoff/move/done"));
  EXPECT_FALSE(fdm->hasRoute("print/start/printing"));
  DestroyInstance(fdm);
  DestroyInstance(lcd);
}

TEST_F(RoutedKeys, MisspelledFirmwareStateReachesItsEvent) {
  // Three of the four pushes below are accepted and each raises one event; the refused second push
  // must add none.
  EXPECT_CALL(host, onEvent(_)).Times(3);
  EXPECT_TRUE(push(PrinterType::FDM, "ota/update/uupdate-failed", "{}"));
  EXPECT_FALSE(push(PrinterType::FDM, "ota/update/update-failed", "{}"));
  EXPECT_TRUE(push(PrinterType::FDM, "video/startCapture/pushFailed", "{}"));
  EXPECT_TRUE(push(PrinterType::LCD, "video/startCapture/pushFailed", "{}"));
}

// Registered, but their type or action has no entry in the vocabulary, so the router drops the
// message before it looks for a route.
TEST_F(RoutedKeys, KeysTheVocabularyCannotResolveNeverReachTheHost) {
  struct Unreachable {
    PrinterType family;
    char const* key;
    char const* data;
  };
  // Some of these keys do have a route: the test above finds zoff/move/done in the FDM table, yet
  // pushing it here fails.
  std::vector<Unreachable> const keys{
      {PrinterType::FDM, "fan/setSpeed/done", "{}"},
      {PrinterType::LCD, "ota/cancel/canceled", "{}"},
      {PrinterType::FDM, "preheating/set/done", "{}"},
      {PrinterType::LCD, "tempature/query/done", "{}"},
      {PrinterType::FDM, "airpurifier/resetFilterElement/success", "{}"},
      {PrinterType::FDM, "tempature/set/done", "{}"},
      {PrinterType::FDM, "zoff/move/done", R"({"current_value":1.5})"},
      {PrinterType::LCD, "tempature/set/done", "{}"},
  };
  for (auto const& unreachable : keys) {
    SCOPED_TRACE(unreachable.key);
    // Made anew for each key, so the log line of one key cannot satisfy the check for the next.
    velmorin::logger::testing::scoped_capture capture;
    EXPECT_FALSE(push(unreachable.family, unreachable.key, unreachable.data));
    // A false result from push could also mean that no route was found. The logged text shows that
    // the message was dropped at the vocabulary.
    bool unrecognized = false;
    for (auto const& record : capture.records()) {
      unrecognized = unrecognized || record.text.find("unrecognized event type:") != std::string::npos;
    }
    EXPECT_TRUE(unrecognized);
  }
}

}  // namespace
}  // namespace skypush_reports
