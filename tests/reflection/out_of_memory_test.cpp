// Running out of memory in the middle of a read or a copy: nothing that was already allocated
// may be lost. Array blocks come from operator new[], which this test makes fail on demand and
// counts; texts are checked by LeakSanitizer in the sanitizer build.

#include "fixture_records.h"
#include "log_capture.h"
#include "support/counted_arrays.h"

#include <skyrest/capi/record_copy.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using fixture::Printer;
// Defines cloudCopyPrinter and cloudFreePrinter, the pair that the last test calls.
VL_CLOUD_COPY_FUNCTIONS(Printer)

namespace {

// Besides data itself it holds seven arrays to allocate: ids, tags, tools, two param arrays and
// colors in the first printer, and tags in the second. A read can thus break off in a nested array
// or after a complete first printer.
constexpr char const* reply = R"({"code":1,"data":[{
  "name": "P1", "version": {"firmware_version": "1"}, "ids": [1, 2], "tags": ["a", "b"],
  "tools": [{"function_name": "f", "param": [{"name": "n", "title": "t"}]},
            {"function_name": "g", "param": [{"name": "m"}]}], "colors": [[1,2,3]]
}, {"name": "P2", "tags": ["c"]}]})";

}  // namespace

TEST(OutOfMemory, ReadEndedByAFailedBlockReleasesEverythingAndKeepsTheRecord) {
  std::string const text = reply;
  bool completed = false;
  // Raises the limit by one on each pass, so the failure moves one block further until a read
  // completes. The bound of 64 ends the loop if none does, and completed reports that.
  for (long allowed = 0; !completed && allowed < 64; ++allowed) {
    SCOPED_TRACE(allowed);
    ResponseBase<std::vector<Printer>> out{};
    out.code = 5;
    std::vector<fixture::record> records;
    {
      // The limit lasts for this block only, so the checks below run with normal allocation; the
      // records are copied out before the capture closes.
      counted_arrays::Limit limit(allowed);
      fixture::scoped_capture capture(velmorin::logger::warn);
      vl::json::load_from_json(out, text.data(), text.size());
      records = capture.records();
    }
    if (out.code == 1) {
      completed = true;
      ASSERT_EQ(out.data.size(), 2u);
      EXPECT_STREQ(out.data[1].tags.data[0], "c");
      vl::json::free_memory(out);
      EXPECT_EQ(counted_arrays::live.load(), 0);
      break;
    }
    EXPECT_EQ(out.code, 5);
    EXPECT_TRUE(out.data.empty());
    EXPECT_EQ(counted_arrays::live.load(), 0) << "blocks of the abandoned read were not released";
    auto const lines = fixture::lines_at_least(records, velmorin::logger::warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("4 load_from_json failed for ", 0), 0u);
    EXPECT_NE(lines[0].find("bad_alloc"), std::string::npos);
  }
  EXPECT_TRUE(completed);
}

TEST(OutOfMemory, ArrayBlocksHoldExactlyTheItemsOfTheReply) {
  fixture::Printer printer{};
  counted_arrays::bytes = 0;
  ASSERT_TRUE(vl::json::load_from_json(printer, boost::json::parse(R"({"ids":[1,2,3],"tags":[],
      "tools":[{"param":[{},{}]}]})")));
  // Any growing or rounding up of blocks would add bytes. The empty tags array contributes 0, and
  // the two param items are counted although they are empty objects.
  EXPECT_EQ(counted_arrays::bytes.load(),
            3 * sizeof(int) + 0 * sizeof(char*) + sizeof(fixture::Tool) + 2 * sizeof(fixture::Param));
  vl::json::free_memory(printer);
}

TEST(OutOfMemory, CopyWithoutMemoryLeavesEmptyArraysThatReleaseSafely) {
  Printer original{};
  ASSERT_TRUE(vl::json::load_from_json(original, boost::json::parse(R"({"name":"P",
      "ids":[1], "tools":[{"function_name":"f","param":[{"name":"n"}]}]})")));
  long const before = counted_arrays::live.load();
  for (long allowed = 0; allowed < 4; ++allowed) {
    SCOPED_TRACE(allowed);
    // A shallow copy: until cloudCopyPrinter replaces them, all pointers are shared with original.
    Printer copy = original;
    {
      counted_arrays::Limit limit(allowed);
      cloudCopyPrinter(&copy);
    }
    EXPECT_STREQ(copy.name, "P");
    EXPECT_NE(copy.name, original.name);
    // A count left beside a null block would make the release walk through missing items.
    if (!copy.ids.data) EXPECT_EQ(copy.ids.count, 0u);
    if (!copy.tools.data) EXPECT_EQ(copy.tools.count, 0u);
    cloudFreePrinter(&copy);
    // Lower than before would mean that blocks of original were freed through the copy; higher,
    // that the copy leaked.
    EXPECT_EQ(counted_arrays::live.load(), before);
  }
  vl::json::free_memory(original);
}
