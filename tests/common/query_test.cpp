/*
 * Checks make_query, append and parse_query, which turn a QueryMap into a query string and back.
 * Tables pair an input with its exact result, and as_pairs flattens a parsed map into a vector, so
 * order and repeated keys are compared too.
 */
#include <common/query.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<std::string, std::string>>;

static Pairs as_pairs(QueryMap const& m) { return {m.begin(), m.end()}; }

TEST(MakeQuery, Cases) {
  struct Case {
    QueryMap in;
    std::string out;
  };
  // Output follows the map's key order, not the order written here: page before limit comes out as
  // limit=20&page=1.
  const Case cases[] = {
      {{}, ""},
      {{{"page", "1"}, {"limit", "20"}}, "limit=20&page=1"},
      {{{"name", "a b&c"}}, "name=a%20b%26c"},
      {{{"k", ""}}, "k="},
      {{{"k", "1"}, {"k", "2"}}, "k=1&k=2"},
      {{{"x", "-._~AZaz09"}}, "x=-._~AZaz09"},
      {{{"u", "\xC3\xA9/+="}}, "u=%C3%A9%2F%2B%3D"},
  };
  for (auto const& c : cases) EXPECT_EQ(make_query(c.in), c.out);
}

TEST(MakeQuery, AppendOfNothingLeavesTheMap) {
  QueryMap m{{"a", "1"}};
  append(m);
  EXPECT_EQ(m.size(), 1u);
}

TEST(ParseQuery, Cases) {
  struct Case {
    std::string in;
    Pairs out;
  };
  // Parsing is lenient: a trailing & adds an empty pair, which sorts first, a second = is dropped
  // (k=v=w gives vw), + stays a plus, and a bad escape such as %zz is kept as it is.
  const Case cases[] = {
      {"a=1&b=x%20y", {{"a", "1"}, {"b", "x y"}}},
      {"a=1&", {{"", ""}, {"a", "1"}}},
      {"", {{"", ""}}},
      {"k=v=w", {{"k", "vw"}}},
      {"?x=1?&y", {{"x", "1"}, {"y", ""}}},
      {"p=a+b", {{"p", "a+b"}}},
      {"%41=%zz", {{"A", "%zz"}}},
      {"k=1&k=2", {{"k", "1"}, {"k", "2"}}},
  };
  for (auto const& c : cases) EXPECT_EQ(as_pairs(parse_query(c.in)), c.out) << c.in;
}

TEST(ParseQuery, KeepsDecodedNulBytes) {
  auto const m = parse_query("k=a%00b");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m.begin()->second, std::string("a\0b", 3));
}

TEST(ParseQuery, RoundTripsMakeQuery) {
  QueryMap const in{{"name", "a b&c=d"}, {"q", "?%"}, {"z", ""}};
  EXPECT_EQ(as_pairs(parse_query(make_query(in))), as_pairs(in));
}
