#include "fixture_records.h"

#include <gtest/gtest.h>

TEST(Smoke, ReadsRegion) {
  ResponseBase<fixture::Region> reply{};
  std::string const text = R"({"code":1,"msg":"ok","data":{"country":"DE","city":null}})";
  vl::json::load_from_json(reply, text.data(), text.size());
  EXPECT_EQ(reply.code, 1);
  EXPECT_STREQ(reply.data.country, "DE");
  vl::json::free_memory(reply);
}
