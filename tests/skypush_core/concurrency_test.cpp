// Several host threads pushing at once: the filter decides one message at a time.
#include "support.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

using namespace skypush_test;

namespace {

TEST(Concurrency, EightThreadsPushingOnePayloadGiveOneDelivery) {
  // Each round builds a new router, so its filter starts out empty and the race for the first
  // delivery is run again.
  for (int round = 0; round < 20; ++round) {
    Recorder recorder;
    HandlerRouter router(Velmorin::SkyPush::FDM, fakeHandler());
    router.register_handler("print/start/printing", recorder.route());
    std::string const payload = envelope("print", "start", "printing", round);
    // The barrier releases all eight threads together, so that their pushes overlap instead of
    // following thread creation.
    std::barrier start(8);
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        start.arrive_and_wait();
        if (push(router, topicFor("D"), payload)) ++accepted;
      });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(recorder.count(), 1u) << "round " << round;
    EXPECT_EQ(accepted.load(), 1) << "round " << round;
  }
}

// The ids t * 100 + i never collide, because i stays below 50: thread 0 uses D0 to D49 and thread
// 7 uses D700 to D749. Eight times 50 gives 400 deliveries and as many filter entries; a lost
// update would lower either count.
TEST(Concurrency, ThreadsOnDistinctDevicesAllDeliver) {
  Recorder recorder;
  HandlerRouter router(Velmorin::SkyPush::FDM, fakeHandler());
  router.register_handler("print/start/printing", recorder.route());
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i)
        push(router, topicFor("D" + std::to_string(t * 100 + i)), envelope("print", "start", "printing", i));
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(recorder.count(), 400u);
  EXPECT_EQ(router.duplicateFilter().entries().size(), 400u);
}

}  // namespace
