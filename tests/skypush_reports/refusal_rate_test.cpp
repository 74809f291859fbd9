// Refused members across messages: however fast hosts' threads push messages whose members are
// refused, libskypush writes about 100 refusal lines a second and one line a second with how
// many it held back; no line is lost without being counted.

#include "mock_handler.h"

#include <skypush/skypush.h>

#include <tracekit/capture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace skypush_reports {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kLinesPerMessage = 9;  // the first 8 refused members, then their count
constexpr char const* kHeldBack = " refusal lines held back";

// Twenty boxes whose id is a text: twenty refused numbers.
std::string refusedBoxes() {
  std::string data;
  for (int i = 0; i < 20; ++i) data += std::string(i ? "," : "") + R"({"id":"x","task_id":"t"})";
  return R"({"type":"multiColorBox","action":"getInfo","state":"success","msgid":"m1","timestamp":1,"code":200,)"
         R"("data":{"multi_color_box":[)" + data + "]}}";
}

bool push(HandlerRouter* router, std::string const& device, std::string const& payload) {
  std::string const topic = "velmorin/velmorinCloud/v1/printer/public/model/" + device + "/report";
  return PushMessage(router, topic.c_str(), payload.data(), static_cast<std::uint32_t>(payload.size()));
}

TEST(RefusalLines, AcrossMessagesAHundredASecondThenHowManyWereHeldBack) {
  constexpr int threads = 8;
  constexpr int perThread = 250;
  ::testing::NiceMock<MockHandler> host;
  HandlerRouter* router = CreateInstance(PrinterType::FDM, &host);
  ASSERT_NE(router, nullptr);
  std::string const payload = refusedBoxes();
  velmorin::logger::testing::scoped_capture capture(velmorin::logger::warn);

  auto const start = std::chrono::steady_clock::now();
  std::vector<std::thread> pushers;
  for (int t = 0; t < threads; ++t)
    pushers.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i)
        EXPECT_TRUE(push(router, "d" + std::to_string(t) + "-" + std::to_string(i), payload));
    });
  for (auto& pusher : pushers) pusher.join();
  auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  // A second later one more message: what was held back is told before its own lines.
  std::this_thread::sleep_for(1100ms);
  ASSERT_TRUE(push(router, "last", payload));
  DestroyInstance(router);

  std::size_t written = 0, heldBackLines = 0, heldBack = 0;
  std::vector<std::string> texts;
  for (auto const& r : capture.records()) {
    if (r.logger != "skypush" || r.level < velmorin::logger::warn) continue;
    texts.push_back(r.text);
    if (r.text.ends_with(kHeldBack)) {
      ++heldBackLines;
      heldBack += std::stoul(r.text);
    } else {
      ++written;
    }
  }
  std::printf("%zu refusal lines and %zu held-back lines in %lld s, %zu held back\n", written, heldBackLines,
              static_cast<long long>(seconds.count()), heldBack);
  std::size_t const messages = threads * perThread + 1;
  EXPECT_EQ(written + heldBack, messages * kLinesPerMessage);
  // Every second the flood touched, and the last message's: 100 lines and one count each.
  EXPECT_LE(written + heldBackLines, 101 * (static_cast<std::size_t>(seconds.count()) + 2));
  ASSERT_GE(texts.size(), kLinesPerMessage + 1);
  EXPECT_TRUE(texts[texts.size() - kLinesPerMessage - 1].ends_with(kHeldBack));
  EXPECT_EQ(texts.back(), "12 more members refused, not logged");
}

}  // namespace
}  // namespace skypush_reports
