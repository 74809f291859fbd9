// Refused members of one read write a few lines, then one line with how many more there were:
// a hostile reply of many elements cannot flood the log.

#include "fixture_records.h"
#include "log_capture.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using vl::json::load_from_json;

namespace {

constexpr std::size_t kLogged = vl::json::detail::refusals_logged_per_read;

// A list reply of `count` copies of `element`.
std::string list_reply(std::size_t count, std::string const& element) {
  std::string text = R"({"code":1,"data":[)";
  for (std::size_t i = 0; i < count; ++i) text.append(i ? "," : "").append(element);
  return text + "]}";
}

template <typename Record>
std::size_t load_list(std::string const& text) {
  ResponseBase<std::vector<Record>> reply{};
  load_from_json(reply, text.data(), text.size());
  std::size_t const read = reply.data.size();
  vl::json::free_memory(reply);
  return read;
}

std::string const not_a_string = fixture::refused_line(boost::json::error::not_string, 2);
std::string const not_a_number = "3 to_number failed, err=not a number,kind=5,range:[-2147483648,2147483647]";

std::string more(int level, std::size_t count) {
  return std::to_string(level) + " " + std::to_string(count) + " more members refused, not logged";
}

// The lines a read is expected to write: the first kLogged of its refusals, then the count line.
std::vector<std::string> expected_lines(std::vector<std::string> const& refusals, int level_of_rest) {
  std::vector<std::string> lines(refusals.begin(), refusals.begin() + static_cast<std::ptrdiff_t>(kLogged));
  lines.push_back(more(level_of_rest, refusals.size() - kLogged));
  return lines;
}

}  // namespace

TEST(RefusedMembersLog, AHundredThousandRefusalsWriteAFewLinesAndTheirCount) {
  fixture::scoped_capture capture(velmorin::logger::warn);
  EXPECT_EQ(load_list<fixture::Region>(list_reply(100000, R"({"country":1,"city":"c"})")), 100000u);
  auto const lines = fixture::lines_at_least(capture.records(), velmorin::logger::warn);
  EXPECT_EQ(lines, expected_lines(std::vector<std::string>(100000, not_a_string), velmorin::logger::err));
}

// Fewer refusals than the read may log are all logged, with no count line after them.
TEST(RefusedMembersLog, AFewRefusalsAreAllLogged) {
  fixture::scoped_capture capture(velmorin::logger::warn);
  load_list<fixture::Region>(list_reply(kLogged, R"({"country":1})"));
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
            std::vector<std::string>(kLogged, not_a_string));
}

// The count line takes the level of the most severe line it stands for; a level the log does
// not write uses up none of the read's lines.
TEST(RefusedMembersLog, TheCountLineTakesTheMostSevereLevelItStandsFor) {
  std::string const warning = R"({"name":"n","value":"x"})";  // a number that is a text
  std::string const error = R"({"name":1,"value":2})";       // a text that is a number
  std::string mixed = R"({"code":1,"data":[)";
  for (int i = 0; i < 20; ++i) mixed += warning + ",";
  for (int i = 0; i < 10; ++i) mixed += error + ",";
  mixed += warning + "]}";

  struct Case {
    velmorin::logger::level_enum level;
    std::vector<std::string> expected;
  } const cases[] = {
      {velmorin::logger::warn, expected_lines(std::vector<std::string>(31, not_a_number), velmorin::logger::err)},
      {velmorin::logger::err, expected_lines(std::vector<std::string>(10, not_a_string), velmorin::logger::err)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.level);
    fixture::scoped_capture capture(c.level);
    load_list<fixture::Param>(mixed);
    EXPECT_EQ(fixture::lines_at_least(capture.records(), c.level), c.expected);
  }

  fixture::scoped_capture capture(velmorin::logger::warn);
  load_list<fixture::Param>(list_reply(12, warning));
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn),
            expected_lines(std::vector<std::string>(12, not_a_number), velmorin::logger::warn));
}

TEST(RefusedMembersLog, EachReadHasLinesOfItsOwn) {
  fixture::scoped_capture capture(velmorin::logger::warn);
  std::string const reply = list_reply(10, R"({"city":7})");
  load_list<fixture::Region>(reply);
  load_list<fixture::Region>(reply);
  auto const one = expected_lines(std::vector<std::string>(10, not_a_string), velmorin::logger::err);
  std::vector<std::string> both = one;
  both.insert(both.end(), one.begin(), one.end());
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn), both);
}

// A read inside another on the same thread (libskypush's decoders inside one message) counts
// into the outer read: nothing is lost, nothing counted twice, one count line at the end.
TEST(RefusedMembersLog, AReadInsideAnotherCountsIntoIt) {
  fixture::scoped_capture capture(velmorin::logger::warn);
  {
    vl::json::detail::refusal_scope const message(VL_JSON_HERE("Router"));
    load_list<fixture::Region>(list_reply(5, R"({"country":1})"));
    std::vector<fixture::Region> regions;
    ASSERT_TRUE(load_from_json(regions, boost::json::parse(R"([{"city":1},{"city":2},{"city":3}])")));
    vl::json::free_memory(regions);
    fixture::Region one{};
    ASSERT_TRUE(load_from_json(one, boost::json::parse(R"({"country":1,"province":2,"city":3})")));
    vl::json::free_memory(one);
    EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn).size(), kLogged);
  }
  auto const records = capture.records();
  EXPECT_EQ(fixture::lines_at_least(records, velmorin::logger::warn),
            expected_lines(std::vector<std::string>(11, not_a_string), velmorin::logger::err));
  EXPECT_EQ(records.back().function, "Router");
}

// Without a bound across reads (libskyrest's), every read writes its own lines, however many
// reads there are in a second.
TEST(RefusedMembersLog, WithoutABoundAcrossReadsEveryReadWritesItsLines) {
  static_assert(vl::json::detail::refusal_lines_per_second == 0);
  fixture::scoped_capture capture(velmorin::logger::warn);
  std::string const reply = list_reply(10, R"({"city":7})");
  for (int i = 0; i < 50; ++i) load_list<fixture::Region>(reply);
  EXPECT_EQ(fixture::lines_at_least(capture.records(), velmorin::logger::warn).size(), 50 * (kLogged + 1));
}

// A library that bounds its lines across reads (libskypush) writes at most its share in each
// second, from every read together, and tells how many it held back with the first line of a
// later second.
TEST(RefusalLineRate, HoldsBackLinesBeyondTheSecondsShareAndTellsTheirCount) {
  using vl::json::detail::refusal_line_rate;
  using velmorin::logger::level_enum;
  constexpr level_enum warn = velmorin::logger::warn;
  constexpr level_enum err = velmorin::logger::err;
  struct Step {
    int at_ms;
    level_enum level;
    bool write;
    std::size_t held_back;
    level_enum held_back_level = velmorin::logger::trace;
  } const steps[] = {
      {0, warn, true, 0},          {10, err, true, 0},  {20, warn, true, 0},
      {30, err, false, 0},         {999, warn, false, 0},  // the second has room for three
      {1000, warn, true, 2, err},                         // a new second: the count first
      {1001, warn, true, 0},       {1002, warn, true, 0}, {1003, warn, false, 0},
      {9000, warn, true, 1, warn},                        // however long after
      {9001, warn, true, 0},
  };
  refusal_line_rate rate(3);
  refusal_line_rate::clock::time_point const start{std::chrono::hours(1)};
  for (Step const& step : steps) {
    SCOPED_TRACE(step.at_ms);
    auto const verdict = rate.admit(step.level, start + std::chrono::milliseconds(step.at_ms));
    EXPECT_EQ(verdict.write, step.write);
    EXPECT_EQ(verdict.held_back, step.held_back);
    if (step.held_back != 0) EXPECT_EQ(verdict.held_back_level, step.held_back_level);
  }
}
