// Several host threads pushing reports into one router at once: every report arrives whole,
// decoded on its own thread, with nothing shared between the decodes.

#include "mock_handler.h"

#include <skypush/skypush.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace skypush_reports {
namespace {

using ::testing::_;

TEST(ConcurrentReports, EveryThreadsReportsArriveWhole) {
  constexpr int threads = 8;
  constexpr int perThread = 100;
  ::testing::StrictMock<MockHandler> host;
  EXPECT_CALL(host, onReportPrintDownloading(_, _))
      .Times(threads * perThread)
      .WillRepeatedly([](SkyPushEvent const& event, Report::PrintDownloading const* r) {
        // Each message names its own device in the topic and in the file name.
        std::string const device = event.device;
        EXPECT_EQ(std::string(r->filename), "file-" + device);
        ASSERT_EQ(r->source_info.models_processed_info.models.count, 2u);
        EXPECT_STREQ(r->source_info.models_processed_info.models.data[1].name, "b");
      });
  HandlerRouter* router = CreateInstance(PrinterType::LCD, &host);
  ASSERT_NE(router, nullptr);
  std::vector<std::thread> pushers;
  for (int t = 0; t < threads; ++t) {
    pushers.emplace_back([router, t] {
      for (int i = 0; i < perThread; ++i) {
        std::string const device = "d" + std::to_string(t) + "-" + std::to_string(i);
        std::string const topic = "velmorin/velmorinCloud/v1/printer/public/model/" + device + "/report";
        std::string const payload =
            R"({"type":"print","action":"start","state":"printing","timestamp":1,"code":200,"data":{"filename":"file-)" +
            device + R"(","source_info":{"models_processed_info":{"models":[{"name":"a"},{"name":"b"}]}}}})";
        EXPECT_TRUE(PushMessage(router, topic.c_str(), payload.data(), static_cast<std::uint32_t>(payload.size())));
      }
    });
  }
  for (auto& pusher : pushers) pusher.join();
  DestroyInstance(router);
}

}  // namespace
}  // namespace skypush_reports
