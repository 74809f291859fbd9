// Form and query texts from typed pairs.
#include <skyrest/detail/impl/query_builder.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(QueryBuilder, PairsAreSortedByKeyEncodedAndTyped) {
  unsigned id = 7;
  char const* user = "a b";
  char const* content = "x&y";
  EXPECT_EQ(make_query("id", id), "id=7");
  // The pairs come out in key order, not argument order. The "&" inside a value must become %26,
  // or it would read as the start of another pair.
  EXPECT_EQ(make_query("username", user, "content", content), "content=x%26y&username=a%20b");
  EXPECT_EQ(make_query("key", "", "support_fdm", 1), "key=&support_fdm=1");
  EXPECT_EQ(make_query("id", -3), "id=-3");
  // The largest 64-bit unsigned long: a conversion through a signed type would give -1 here.
  EXPECT_EQ(make_query("id", std::numeric_limits<unsigned long>::max()), "id=18446744073709551615");
  EXPECT_EQ(make_query("data", std::string()), "data=");
}

// Null differs from empty text, which keeps its key as in "key=". A dropped pair also leaves no
// stray "&" behind.
TEST(QueryBuilder, NullTextLeavesThePairOut) {
  char const* code = nullptr;
  EXPECT_EQ(make_query("code", code), "");
  EXPECT_EQ(make_query("username", code, "content", "c"), "content=c");
}

TEST(QueryBuilder, AppendKeepsRepeatedKeysAndSortsInTheEnd) {
  QueryMap pairs;
  int page = 2, limit = 10;
  unsigned printer = 5;
  append(pairs, "page", page, "limit", limit, "printer_id", printer);
  // A second "page" joins the first instead of replacing it, so both stand between limit and
  // printer_id.
  append_(pairs, "page", 3);
  EXPECT_EQ(make_query(pairs), "limit=10&page=2&page=3&printer_id=5");
  QueryMap more = make_query_value("order_id", 1, "data", std::string("d"));
  EXPECT_EQ(more.size(), 2u);
}

}  // namespace
