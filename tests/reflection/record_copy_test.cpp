// The host's deep copies: a copy shares no storage with the record it was made from, outlives
// it, and its release leaves nothing behind (run under AddressSanitizer/LeakSanitizer).

#include "fixture_records.h"

#include <skyrest/capi/record_copy.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using fixture::Printer;
using fixture::Region;
// Each test deep-copies a record or array in place, then checks that its pointers are new and its
// contents kept. The Printer and Region tests go through the cloudCopy and cloudFree pairs named
// for those records; the array tests call cloudCopyImpl directly and release with free_memory. The
// order matters in the Printer test: pointers of both records are gathered while both are alive,
// then the original is freed, and only then is the copy read.
VL_CLOUD_COPY_FUNCTIONS(Printer)
VL_CLOUD_COPY_FUNCTIONS(Region)

namespace {

constexpr char const* printer_json = R"({
  "name": "P1", "number": 7, "wide": -5, "color": [1, 2, 3, 4],
  "version": {"firmware_version": "1.2.3", "build": 77},
  "ids": [1, 2, 3], "values": [], "tags": ["x", "", "z"],
  "tools": [{"function_name": "level", "item": 2,
             "param": [{"name": "n1", "title": "t1", "value": 5}, {"name": "n2", "title": ""}]},
            {"function_name": "home", "param": []}]
})";

Printer read_printer() {
  Printer p{};
  EXPECT_TRUE(vl::json::load_from_json(p, boost::json::parse(printer_json)));
  return p;
}

// Every heap pointer a record holds, texts and blocks alike.
void collect(std::set<void const*>& out, Printer const& p) {
  auto add = [&](void const* ptr) {
    // Nulls are left out because two records may both hold null; counted, it would look like
    // shared storage in the comparison.
    if (ptr) out.insert(ptr);
  };
  add(p.name);
  add(p.version.firmware_version);
  add(p.ids.data);
  add(p.values.data);
  add(p.tags.data);
  // The block of text pointers and each text are separate allocations, so both levels are
  // collected.
  for (std::uint64_t i = 0; i < p.tags.count; ++i) add(p.tags.data[i]);
  add(p.tools.data);
  for (std::uint64_t i = 0; i < p.tools.count; ++i) {
    auto const& tool = p.tools.data[i];
    add(tool.function_name);
    add(tool.param.data);
    for (std::uint64_t j = 0; j < tool.param.count; ++j) {
      add(tool.param.data[j].name);
      add(tool.param.data[j].title);
    }
  }
}

}  // namespace

TEST(RecordCopy, CopySharesNothingAndOutlivesTheOriginal) {
  Printer original = read_printer();
  // Plain assignment copies the pointers only, so here both records share every block;
  // cloudCopyPrinter then replaces them inside the copy.
  Printer copy = original;
  cloudCopyPrinter(&copy);

  std::set<void const*> from_original, from_copy;
  collect(from_original, original);
  collect(from_copy, copy);
  for (void const* ptr : from_copy) EXPECT_EQ(from_original.count(ptr), 0u);

  vl::json::free_memory(original);  // the library's record goes after the host's call

  EXPECT_STREQ(copy.name, "P1");
  EXPECT_EQ(copy.number, 7);
  // The fourth number of [1, 2, 3, 4] lands in the top byte and the first three follow, giving 04
  // 01 02 03.
  EXPECT_EQ(static_cast<std::uint32_t>(copy.color), 0x04010203u);
  EXPECT_STREQ(copy.version.firmware_version, "1.2.3");
  ASSERT_EQ(copy.ids.count, 3u);
  EXPECT_EQ(copy.ids.data[2], 3);
  // An empty array still has a block of its own, so a non-null data pointer says nothing about the
  // count.
  EXPECT_NE(copy.values.data, nullptr);
  EXPECT_EQ(copy.values.count, 0u);
  ASSERT_EQ(copy.tags.count, 3u);
  EXPECT_STREQ(copy.tags.data[0], "x");
  EXPECT_EQ(copy.tags.data[1], nullptr);  // an empty text is not kept
  EXPECT_STREQ(copy.tags.data[2], "z");
  ASSERT_EQ(copy.tools.count, 2u);
  EXPECT_STREQ(copy.tools.data[0].param.data[0].title, "t1");
  EXPECT_EQ(copy.tools.data[0].param.data[1].title, nullptr);
  EXPECT_STREQ(copy.tools.data[1].function_name, "home");

  cloudFreePrinter(&copy);
  EXPECT_EQ(copy.name, nullptr);
  EXPECT_EQ(copy.version.firmware_version, nullptr);
  EXPECT_EQ(copy.tools.data, nullptr);
  EXPECT_EQ(copy.tools.count, 0u);
  EXPECT_EQ(copy.tags.count, 0u);
  // Release clears pointers and counts but leaves plain numbers as they were.
  EXPECT_EQ(copy.number, 7);
  EXPECT_EQ(copy.wide, -5);
  EXPECT_EQ(copy.version.build, 77);
  cloudFreePrinter(&copy);  // a second release finds nothing to do
}

TEST(RecordCopy, EmptyAndNullTextsBecomeNull) {
  char country[] = "DE";
  char province[] = "";
  // These texts are stack arrays, so the copy function must replace the pointers without freeing
  // the old ones.
  Region copy{country, province, nullptr};
  cloudCopyRegion(&copy);
  EXPECT_NE(copy.country, country);
  EXPECT_STREQ(copy.country, "DE");
  EXPECT_EQ(copy.province, nullptr);
  EXPECT_EQ(copy.city, nullptr);
  cloudFreeRegion(&copy);
  EXPECT_EQ(copy.country, nullptr);
  cloudCopyRegion(nullptr);
  cloudFreeRegion(nullptr);
}

TEST(RecordCopy, EmptyArrayGetsItsOwnBlock) {
  vl::json::ArrayWrapper<int> ints{};
  // The reference type is spelled out so that the call changes ints itself.
  cloudCopyImpl<vl::json::ArrayWrapper<int>&>(ints);
  EXPECT_NE(ints.data, nullptr);
  EXPECT_EQ(ints.count, 0u);
  vl::json::free_memory(ints);
  EXPECT_EQ(ints.data, nullptr);
  EXPECT_EQ(ints.count, 0u);
}

TEST(RecordCopy, ExportedTextArrayCopy) {
  char a[] = "a";
  char empty[] = "";
  char* items[] = {a, empty, nullptr};
  vl::json::ArrayWrapper<char*> texts{items, 3};
  cloudCopyImpl<vl::json::ArrayWrapper<char*>&>(texts);
  ASSERT_NE(texts.data, items);
  EXPECT_NE(texts.data[0], a);
  EXPECT_STREQ(texts.data[0], "a");
  EXPECT_EQ(texts.data[1], nullptr);
  // Empty and null elements both become null but keep their slots, so indexes still match the
  // source.
  EXPECT_EQ(texts.data[2], nullptr);
  EXPECT_EQ(items[0], a);  // the source block is not touched
  vl::json::free_memory(texts);
}
