// What a read may build: with a budget open, a text whose records would pass it is refused
// before the allocation that would, whatever its shape (many tiny elements, a long array member,
// deep nesting, long texts), with the record left as it was and one log line; a text within the
// budget reads exactly as without one; and without a budget nothing is counted.

#include "fixture_records.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixture::Node;
using fixture::Printer;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// element repeated until the text holds about bytes bytes, between prefix and suffix.
std::string repeated(std::string const& prefix, std::string const& element, std::string const& suffix,
                     std::size_t bytes) {
  std::string text = prefix;
  while (text.size() + suffix.size() < bytes) {
    if (text.size() > prefix.size()) text += ',';
    text += element;
  }
  return text + suffix;
}

// Children nested depth levels deep, each level with width leaves beside the next.
std::string nested(int depth, int width) {
  std::string leaves;
  for (int i = 0; i < width; ++i) leaves += R"({"depth":9},)";
  std::string text = R"({"depth":0})";
  for (int d = 0; d < depth; ++d) text = R"({"depth":1,"children":[)" + leaves + text + "]}";
  return R"({"code":1,"data":[)" + text + "]}";
}

struct Shape {
  char const* name;
  std::string (*text)(std::size_t bytes);
};

// Texts of about a MiB that become far more than a MiB once read.
Shape const kShapes[] = {
    {"a list of 0", [](std::size_t n) { return repeated(R"({"code":1,"data":[)", "0", "]}", n); }},
    {"a list of {}", [](std::size_t n) { return repeated(R"({"code":1,"data":[)", "{}", "]}", n); }},
    {"one array member", [](std::size_t n) { return repeated(R"({"code":1,"data":[{"ids":[)", "1", "]}]}", n); }},
    {"arrays of records in records", [](std::size_t n) {
       return repeated(R"({"code":1,"data":[{"tools":[)", R"({"param":[{},{},{},{}]})", "]}]}", n);
     }},
    {"texts", [](std::size_t n) {
       return repeated(R"({"code":1,"data":[{"tags":[)", '"' + std::string(60, 't') + '"', "]}]}", n);
     }},
};

// What the shapes fill in of each printer.
std::string summary(std::vector<Printer> const& printers) {
  std::string out = std::to_string(printers.size());
  for (auto const& p : printers) {
    out += " ids " + std::to_string(p.ids.count) + " tools";
    for (std::uint64_t i = 0; i < p.tools.count; ++i) out += ' ' + std::to_string(p.tools.data[i].param.count);
    out += " tags";
    for (std::uint64_t i = 0; i < p.tags.count; ++i) out += ' ' + std::string(p.tags.data[i] ? p.tags.data[i] : "-");
  }
  return out;
}

TEST(ReadBudget, ARecordThatWouldPassTheBudgetIsRefusedBeforeItIsBuilt) {
  for (auto const& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    std::string const text = shape.text(kMiB);
    ResponseBase<std::vector<Printer>> out{};
    out.code = 5;
    std::vector<fixture::record> records;
    bool exceeded = false;
    std::size_t most = 0;
    {
      fixture::scoped_capture capture(velmorin::logger::warn);
      vl::json::read_budget budget(4 * kMiB, text.size());
      vl::json::load_from_json(out, text.data(), text.size());
      exceeded = budget.exceeded();
      most = budget.most_held();
      records = capture.records();
    }
    EXPECT_TRUE(exceeded);
    EXPECT_LE(most, 4 * kMiB);
    EXPECT_EQ(out.code, 5);
    EXPECT_TRUE(out.data.empty());
    auto const lines = fixture::lines_at_least(records, velmorin::logger::warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("3 load_from_json refused ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("memory budget"), std::string::npos) << lines[0];
  }
}

TEST(ReadBudget, DeepNestingIsCountedLevelByLevel) {
  std::string const text = nested(30, 4000);
  ResponseBase<std::vector<Node>> out{};
  vl::json::read_budget budget(2 * kMiB);
  vl::json::load_from_json(out, text.data(), text.size());
  EXPECT_TRUE(budget.exceeded());
  EXPECT_TRUE(out.data.empty());
}

TEST(ReadBudget, AReadWithinItsBudgetReadsAsWithoutOne) {
  for (auto const& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    std::string const text = shape.text(32 << 10);
    ResponseBase<std::vector<Printer>> free_read{};
    vl::json::load_from_json(free_read, text.data(), text.size());
    ResponseBase<std::vector<Printer>> budgeted{};
    {
      vl::json::read_budget budget(256 * kMiB);
      vl::json::load_from_json(budgeted, text.data(), text.size());
      EXPECT_FALSE(budget.exceeded());
      // What the read built was counted, and it is more than the text.
      EXPECT_GT(budget.most_held(), text.size());
    }
    EXPECT_EQ(budgeted.code, 1);
    EXPECT_EQ(summary(budgeted.data), summary(free_read.data));
    vl::json::free_memory(free_read);
    vl::json::free_memory(budgeted);
  }
}

TEST(ReadBudget, ABudgetCountsOnlyWhileItIsOpenOnItsThread) {
  std::string const text = kShapes[0].text(kMiB);
  vl::json::read_budget outer(4 * kMiB);
  {
    // An inner budget counts on its own; the outer one sees nothing of it.
    vl::json::read_budget inner(256 * kMiB);
    ResponseBase<std::vector<Printer>> out{};
    vl::json::load_from_json(out, text.data(), text.size());
    EXPECT_FALSE(inner.exceeded());
    EXPECT_GT(out.data.size(), 500000u);
    vl::json::free_memory(out);
  }
  EXPECT_FALSE(outer.exceeded());
  EXPECT_EQ(outer.most_held(), 0u);
  EXPECT_EQ(vl::json::read_budget::current(), &outer);
}

}  // namespace
