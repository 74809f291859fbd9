// Compiled as libskypush compiles the engine: its lines go to libskypush's logger (the build of
// these tests names libskyrest's).
#undef VL_JSON_LOGGER
#define VL_JSON_LOGGER "skypush"

#include "fixture_records.h"
#include "log_capture.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

TEST(LoggerName, FollowsTheLibraryThatCompilesTheHeader) {
  fixture::Region region{};
  fixture::scoped_capture capture;
  ASSERT_TRUE(vl::json::load_from_json(region, boost::json::parse(R"({"city":7})")));
  auto const records = capture.records();
  ASSERT_FALSE(records.empty());
  for (auto const& r : records) EXPECT_EQ(r.logger, "skypush");
}
