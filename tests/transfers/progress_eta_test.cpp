// The estimate of seconds left that every progress report carries.
#include <skyrest/transfer/progress_eta.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int64_t unknown = std::numeric_limits<int64_t>::max();

TEST(ProgressEta, Table) {
  struct Case {
    double speed;
    int64_t dltotal, dlnow, ultotal, ulnow;
    int64_t eta;
  } const cases[] = {
      {100.0, 0, 0, 0, 0, 0},                // nothing known yet
      {0.0, 0, 0, 0, 0, 0},
      {100.0, 1000, 500, 0, 0, 5},           // download counts
      {300.0, 1000, 0, 0, 0, 3},             // truncated
      {100.0, 0, 0, 2000, 1000, 10},         // upload counts when no download total
      {100.0, 1000, 900, 5000, 0, 1},        // download wins when both are known
      {0.0, 1000, 0, 0, 0, unknown},         // nothing moves yet
      {-1.0, 1000, 0, 0, 0, unknown},
      {100.0, 1000, 1000, 0, 0, 0},          // done
      {100.0, 1000, 5000, 0, 0, 0},          // more than announced: nothing left, no wrap
      {1e-300, unknown, 0, 0, 0, unknown},   // quotient past the range of the result
      {1.0, unknown, 0, 0, 0, unknown},
  };
  for (auto const& c : cases)
    EXPECT_EQ(skyrest::http::progressEta(c.speed, c.dltotal, c.dlnow, c.ultotal, c.ulnow), c.eta)
        << c.speed << " " << c.dltotal << "/" << c.dlnow << " " << c.ultotal << "/" << c.ulnow;
}

}  // namespace
