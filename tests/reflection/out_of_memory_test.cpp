// Running out of memory in the middle of a read or a copy: nothing that was already allocated
// may be lost. Array blocks come from operator new[], which this test makes fail on demand and
// counts; texts are checked by LeakSanitizer in the sanitizer build.

#include "fixture_records.h"
#include "log_capture.h"

#include <skyrest/capi/record_copy.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> array_allocations_left{-1};  // -1: no limit
std::atomic<long> live_arrays{0};
std::atomic<std::size_t> array_bytes{0};  // total asked for since the last reset

void* allocate_array(std::size_t size) {
  if (array_allocations_left.load() == 0) return nullptr;
  if (array_allocations_left.load() > 0) --array_allocations_left;
  array_bytes += size;
  void* p = std::malloc(size ? size : 1);
  if (p) ++live_arrays;
  return p;
}
}  // namespace

void* operator new[](std::size_t size) {
  if (void* p = allocate_array(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept { return allocate_array(size); }
void operator delete[](void* p) noexcept {
  if (p) --live_arrays;
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept { operator delete[](p); }
void operator delete[](void* p, std::nothrow_t const&) noexcept { operator delete[](p); }

using fixture::Printer;
VL_CLOUD_COPY_FUNCTIONS(Printer)

namespace {

constexpr char const* reply = R"({"code":1,"data":[{
  "name": "P1", "version": {"firmware_version": "1"}, "ids": [1, 2], "tags": ["a", "b"],
  "tools": [{"function_name": "f", "param": [{"name": "n", "title": "t"}]},
            {"function_name": "g", "param": [{"name": "m"}]}], "colors": [[1,2,3]]
}, {"name": "P2", "tags": ["c"]}]})";

struct Limit {
  explicit Limit(long n) { array_allocations_left = n; }
  ~Limit() { array_allocations_left = -1; }
};

}  // namespace

TEST(OutOfMemory, ReadEndedByAFailedBlockReleasesEverythingAndKeepsTheRecord) {
  std::string const text = reply;
  bool completed = false;
  for (long allowed = 0; !completed && allowed < 64; ++allowed) {
    SCOPED_TRACE(allowed);
    ResponseBase<std::vector<Printer>> out{};
    out.code = 5;
    std::vector<fixture::record> records;
    {
      Limit limit(allowed);
      fixture::scoped_capture capture(velmorin::logger::warn);
      vl::json::load_from_json(out, text.data(), text.size());
      records = capture.records();
    }
    if (out.code == 1) {
      completed = true;
      ASSERT_EQ(out.data.size(), 2u);
      EXPECT_STREQ(out.data[1].tags.data[0], "c");
      vl::json::free_memory(out);
      EXPECT_EQ(live_arrays.load(), 0);
      break;
    }
    EXPECT_EQ(out.code, 5);
    EXPECT_TRUE(out.data.empty());
    EXPECT_EQ(live_arrays.load(), 0) << "blocks of the abandoned read were not released";
    auto const lines = fixture::lines_at_least(records, velmorin::logger::warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("4 load_from_json failed for ", 0), 0u);
    EXPECT_NE(lines[0].find("bad_alloc"), std::string::npos);
  }
  EXPECT_TRUE(completed);
}

TEST(OutOfMemory, ArrayBlocksHoldExactlyTheItemsOfTheReply) {
  fixture::Printer printer{};
  array_bytes = 0;
  ASSERT_TRUE(vl::json::load_from_json(printer, boost::json::parse(R"({"ids":[1,2,3],"tags":[],
      "tools":[{"param":[{},{}]}]})")));
  EXPECT_EQ(array_bytes.load(),
            3 * sizeof(int) + 0 * sizeof(char*) + sizeof(fixture::Tool) + 2 * sizeof(fixture::Param));
  vl::json::free_memory(printer);
}

TEST(OutOfMemory, CopyWithoutMemoryLeavesEmptyArraysThatReleaseSafely) {
  Printer original{};
  ASSERT_TRUE(vl::json::load_from_json(original, boost::json::parse(R"({"name":"P",
      "ids":[1], "tools":[{"function_name":"f","param":[{"name":"n"}]}]})")));
  long const before = live_arrays.load();
  for (long allowed = 0; allowed < 4; ++allowed) {
    SCOPED_TRACE(allowed);
    Printer copy = original;
    {
      Limit limit(allowed);
      cloudCopyPrinter(&copy);
    }
    EXPECT_STREQ(copy.name, "P");
    EXPECT_NE(copy.name, original.name);
    if (!copy.ids.data) EXPECT_EQ(copy.ids.count, 0u);
    if (!copy.tools.data) EXPECT_EQ(copy.tools.count, 0u);
    cloudFreePrinter(&copy);
    EXPECT_EQ(live_arrays.load(), before);
  }
  vl::json::free_memory(original);
}
