// Reads share no state: replies decoded on several workers at once, with the log admitting
// warnings, give each thread its own complete records.

#include "fixture_records.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

TEST(ConcurrentReads, ThreadsReadIndependently) {
  fixture::scoped_capture capture(velmorin::logger::warn);
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([t, &wrong] {
      for (int i = 0; i < 200; ++i) {
        std::string const text = R"({"code":1,"data":[{"name":"p)" + std::to_string(t) +
                                 R"(","number":"bad","tags":["a",1],"tools":[{"function_name":"f"}]}]})";
        ResponseBase<std::vector<fixture::Printer>> reply{};
        vl::json::load_from_json(reply, text.data(), text.size());
        fixture::Printer copy = reply.data.at(0);
        vl::json::deep_copy_in_place(copy);
        if (copy.name != "p" + std::to_string(t) || copy.tags.count != 2 || copy.tools.count != 1)
          ++wrong;
        vl::json::free_memory(copy);
        vl::json::free_memory(reply);
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(capture.records().size(), 4u * 200u * 2u);  // one warning, one error per read
}
