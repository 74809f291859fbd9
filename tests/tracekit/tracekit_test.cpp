/*
 * Exercises the logging calls and the call-depth counter of tracekit. Most tests log through
 * lg::log_ while a scoped_capture is in scope, then read back what it kept with records(). The
 * level passed to the capture decides which records get that far.
 */
#include <tracekit/capture.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace lg = velmorin::logger;

TEST(Tracekit, WarningAndAboveByDefault) {
  EXPECT_FALSE(lg::should_log("skyrest", lg::trace));
  EXPECT_FALSE(lg::should_log("skyrest", lg::info));
  EXPECT_TRUE(lg::should_log("skyrest", lg::warn));
  EXPECT_TRUE(lg::should_log("skyrest", lg::err));
}

TEST(Tracekit, CaptureKeepsWholeRecordsAndRespectsLevel) {
  lg::register_logger("skyrest", true);
  {
    lg::testing::scoped_capture capture(lg::warn);
    lg::log_("skyrest", {"a.cpp", 12, "f"}, lg::trace, "dropped");
    lg::log_("skyrest", {"b.cpp", 34, "g"}, lg::err, "kept");
    auto records = capture.records();
    // An ASSERT, since records[0] below must not be read from an empty result.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].logger, "skyrest");
    EXPECT_EQ(records[0].level, lg::err);
    EXPECT_EQ(records[0].file, "b.cpp");
    EXPECT_EQ(records[0].line, 34);
    EXPECT_EQ(records[0].function, "g");
    EXPECT_EQ(records[0].text, "kept");
  }
  EXPECT_EQ(lg::testing::get_level(), lg::warn);
  auto names = lg::testing::registered_loggers();
  EXPECT_NE(std::find(names.begin(), names.end(), "skyrest"), names.end());
}

TEST(Tracekit, TraceLevelCanBeSwitchedOn) {
  lg::testing::scoped_capture capture(lg::trace);
  EXPECT_TRUE(lg::should_log("skypush", lg::trace));
  lg::log_("skypush", {}, lg::trace, "line");
  ASSERT_EQ(capture.records().size(), 1u);
  EXPECT_EQ(capture.records()[0].file, "");
}

// Passes by reaching its end: the calls only have to return.
TEST(Tracekit, NullTextsAndOffLevelsNeverFail) {
  lg::log_(nullptr, {}, lg::err, nullptr);
  lg::log_("x", {}, lg::off, "never written");
  lg::log_("x", {}, static_cast<lg::level_enum>(-5), "below trace");
  lg::register_logger(nullptr, false);
  SUCCEED();
}

// An entry (1) answers the depth after it, an exit (0) the depth before it, so both ends of a call
// get the same number: 1, 2, then 2, 1.
TEST(Tracekit, StackDepthIsPerThreadAndPairsEntryWithExit) {
  EXPECT_EQ(get_stack_depth(1), 1);
  EXPECT_EQ(get_stack_depth(1), 2);
  int other = -1;
  std::thread([&] { other = get_stack_depth(1); }).join();
  // 1 rather than 3: the new thread does not see the two entries open here.
  EXPECT_EQ(other, 1);
  EXPECT_EQ(get_stack_depth(0), 2);
  EXPECT_EQ(get_stack_depth(0), 1);
  EXPECT_EQ(get_stack_depth(0), 0);  // an unmatched exit does not go below zero
  // Had the unmatched exit counted down to -1, this would answer 0.
  EXPECT_EQ(get_stack_depth(1), 1);
  EXPECT_EQ(get_stack_depth(0), 1);
}

TEST(Tracekit, ConcurrentWritersLoseNothing) {
  lg::testing::scoped_capture capture(lg::trace);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) lg::log_("skyrest", {"t.cpp", i, "w"}, lg::info, "x");
    });
  // Joined before counting, so all 1600 writes have returned.
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture.records().size(), 8u * 200u);
}
