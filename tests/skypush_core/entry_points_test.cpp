// The library's life-cycle surface and its answers to null arguments.
#include "support.h"

#include <gtest/gtest.h>

using namespace skypush_test;
using namespace Velmorin::SkyPush;
using velmorin::logger::testing::registered_loggers;

namespace {

TEST(EntryPoints, SetupNamesTheLogger) {
  EXPECT_TRUE(Velmorin::SkyPush::Setup());
  auto const names = registered_loggers();
  EXPECT_NE(std::find(names.begin(), names.end(), "skypush"), names.end());
  Velmorin::SkyPush::Shutdown();
}

TEST(EntryPoints, RoutersOnlyForKnownFamiliesAndAHandler) {
  struct Case {
    int type;
    bool made;
  };
  Case const cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}};
  for (auto const& c : cases) {
    HandlerRouter* router = CreateInstance(static_cast<PrinterType>(c.type), fakeHandler());
    EXPECT_EQ(router != nullptr, c.made) << c.type;
    if (router != nullptr) EXPECT_EQ(router->type(), c.type);
    DestroyInstance(router);
  }
  EXPECT_EQ(CreateInstance(FDM, nullptr), nullptr);
  DestroyInstance(nullptr);
  CloudFree(nullptr);
}

TEST(EntryPoints, PushMessageRefusesNullArguments) {
  Recorder recorder;
  HandlerRouter router(FDM, fakeHandler(), fakeClock);
  router.register_handler("print/start/printing", recorder.route());
  std::string const payload = envelope("print", "start", "printing");
  std::string const topic = topicFor("D");
  auto const length = static_cast<std::uint32_t>(payload.size());
  EXPECT_FALSE(PushMessage(nullptr, topic.c_str(), payload.data(), length));
  EXPECT_FALSE(PushMessage(&router, nullptr, payload.data(), length));
  EXPECT_FALSE(PushMessage(&router, topic.c_str(), nullptr, length));
  EXPECT_FALSE(PushMessage(&router, topic.c_str(), nullptr, 0));
  EXPECT_EQ(recorder.count(), 0u);
  EXPECT_TRUE(PushMessage(&router, topic.c_str(), payload.data(), length));
}

}  // namespace
