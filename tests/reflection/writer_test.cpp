// The request writer, checked by an independent JSON parser.

#include "fixture_records.h"
#include "log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

// Fixture records are written with object_to_json and the text is parsed again, mostly by
// nlohmann, so that a mistake shared by the library's own reader and writer cannot hide. Two tests
// also load the text back with load_from_json, and those release the loaded record with
// free_memory. Records built by hand point at local arrays and are never released that way.
TEST(ObjectToJson, WritesEveryMemberInDeclarationOrder) {
  // Covers a quote, a backslash, a newline, a control byte and a two-byte UTF-8 character; the
  // space after \x01 ends the hex escape.
  char name[] = "quote\" slash\\ line\n ctl\x01 \xc3\xa9";
  char tag[] = "t1";
  char* tags[] = {tag, nullptr};
  char version[] = "2.0";
  fixture::Request request{-3,
                           std::numeric_limits<unsigned long>::max(),
                           true,
                           0.5,
                           name,
                           nullptr,
                           "note",
                           {1, -2},
                           {tags, 2},
                           {version, -9000000000L}};
  std::string const text = vl::json::object_to_json(request);
  // The name holds a raw newline, so finding none proves both that it was escaped and that the
  // output is not split into lines.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find(": "), std::string::npos);

  // ordered_json keeps keys as they appear in the text; plain nlohmann::json would sort them and
  // hide a wrong order.
  auto const parsed = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (auto const& item : parsed.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "size", "enabled", "scale", "name", "missing",
                                            "note", "list", "tags", "version"}));
  EXPECT_EQ(parsed["id"].get<long>(), -3);
  // The largest unsigned long does not fit a signed one, so a writer going through a signed type
  // would give -1 here.
  EXPECT_TRUE(parsed["size"].is_number_unsigned());
  EXPECT_EQ(parsed["size"].get<unsigned long>(), std::numeric_limits<unsigned long>::max());
  EXPECT_EQ(parsed["enabled"], true);
  EXPECT_EQ(parsed["scale"].get<double>(), 0.5);
  EXPECT_EQ(parsed["name"].get<std::string>(), std::string(name));
  EXPECT_TRUE(parsed["missing"].is_null());
  EXPECT_EQ(parsed["note"], "note");
  EXPECT_EQ(parsed["list"], nlohmann::ordered_json::parse("[1,-2]"));
  // A null text inside an array is written as null, not dropped, so the element count survives.
  EXPECT_EQ(parsed["tags"], nlohmann::ordered_json::parse(R"(["t1",null])"));
  EXPECT_EQ(parsed["version"], nlohmann::ordered_json::parse(R"({"firmware_version":"2.0","build":-9000000000})"));
}

TEST(ObjectToJson, ArrayWithoutBlockIsEmptyAndTracesBalance) {
  fixture::Request request{};
  request.tags.count = 3;  // no block: nothing to read, however large the count
  fixture::scoped_capture capture;
  std::string const text = vl::json::object_to_json(request);
  auto const parsed = nlohmann::json::parse(text);
  EXPECT_EQ(parsed["tags"], nlohmann::json::array());
  EXPECT_TRUE(parsed["name"].is_null());
  // The untouched note is written as an empty text, while the null name above becomes null.
  EXPECT_EQ(parsed["note"], "");
  int entries = 0, exits = 0;
  for (auto const& r : capture.records()) {
    EXPECT_EQ(r.function, "object_to_json");
    // rfind with position 0 matches only at the start of the text, and the true result adds one.
    entries += r.text.rfind(">>>>>>>", 0) == 0;
    exits += r.text.rfind("<<<<<<<<", 0) == 0;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(exits, 1);
}

// JSON has no infinity and no NaN; the writer must still give JSON (null), never a bare word.
TEST(ObjectToJson, ANumberThatIsNotFiniteIsWrittenAsNull) {
  for (double const value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
    fixture::Request request{};
    request.scale = value;
    std::string const text = vl::json::object_to_json(request);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(text)) << text;
    EXPECT_TRUE(parsed["scale"].is_null()) << text;
    fixture::Request again{};
    ASSERT_TRUE(vl::json::load_from_json(again, boost::json::parse(text)));
    // Reading null into a number still counts as a successful load and leaves 0.0, so infinity
    // does not survive the round trip.
    EXPECT_EQ(again.scale, 0.0);
    vl::json::free_memory(again);
  }
}

TEST(ObjectToJson, WrittenRecordReadsBack) {
  char version[] = "3.1";
  fixture::Version original{version, 42};
  std::string const text = vl::json::object_to_json(original);
  fixture::Version copy{};
  ASSERT_TRUE(vl::json::load_from_json(copy, boost::json::parse(text)));
  EXPECT_STREQ(copy.firmware_version, "3.1");
  EXPECT_EQ(copy.build, 42);
  // Only the copy owns heap text; the original's version is a local array.
  vl::json::free_memory(copy);
}
