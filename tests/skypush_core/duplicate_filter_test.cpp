// The per-device filter: repeats and stale event times are dropped, entries expire and are swept
// one per message let through, and the number of devices it remembers is bounded.
#include "support.h"

#include <core/resident_memory.h>

#include <skypush/protocol/duplicate_filter.h>

#include <gtest/gtest.h>

using namespace skypush_test;
using Velmorin::SkyPush::DuplicateFilter;
using velmorin::logger::testing::scoped_capture;

namespace {

std::string allBytes() {
  std::string bytes;
  for (int i = 0; i < 259; ++i) bytes.push_back(static_cast<char>(i % 256));
  return bytes;
}

TEST(Crc32, KnownValues) {
  struct Case {
    std::string bytes;
    std::uint32_t crc;
  };
  Case const cases[] = {
      {"123456789", 0x340BC6D9u},
      {"", 0xFFFFFFFFu},
      // The standard CRC-32 with every bit inverted: zlib gives 0xE8B7BE43 for "a".
      {"a", ~0xE8B7BE43u},
      {std::string("\0\xff", 2), ~0x6CDBFD72u},
      // Long enough for the eight-byte steps and a tail: bytes 0, 1, ..., 255, 0, 1, 2.
      {allBytes(), ~0xB9BF7C97u},
  };
  for (auto const& c : cases) EXPECT_EQ(HandlerRouter::crc32(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;
}

// One bit at a time, as the polynomial defines the checksum.
std::uint32_t bitwiseCrc(const unsigned char* bytes, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

// Long texts take another road than short ones (whole 16-byte blocks folded, the rest by
// table): every length up to several blocks of 64, at every alignment, gives the bitwise value.
TEST(Crc32, EveryLengthAndAlignmentAgreesWithTheBitwiseDefinition) {
  std::string bytes;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(seed >> 24));
  }
  auto const* base = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t offset = 0; offset < 16; ++offset)
    for (std::size_t length = 0; length + offset <= 340; ++length)
      ASSERT_EQ(HandlerRouter::crc32(bytes.data() + offset, length), bitwiseCrc(base + offset, length))
          << "offset " << offset << ", length " << length;
  EXPECT_EQ(HandlerRouter::crc32(bytes.data(), bytes.size()), bitwiseCrc(base, bytes.size()));
}

class FilterTest : public ::testing::Test {
 protected:
  FilterTest() { fakeNow = start; }
  static constexpr std::int64_t start = 1'700'000'000;
  DuplicateFilter filter{fakeClock};
};

TEST_F(FilterTest, DecisionsForOneDevice) {
  struct Step {
    const char* what;
    std::int64_t advance;  // seconds before this message
    std::int64_t eventTime;
    std::uint32_t crc;
    bool dropped;
  };
  Step const steps[] = {
      {"first message", 0, 100, 1, false},
      {"same payload a second later", 1, 100, 1, true},
      {"same payload an hour later", 3600, 100, 1, true},
      {"newer event", 0, 101, 2, false},
      {"equal event time, other payload", 0, 101, 3, false},
      {"older event inside the window", 119, 50, 4, true},
      {"older event once the window has passed", 1, 50, 5, false},
      {"the older time is now the entry's: anything not older passes", 0, 50, 6, false},
      {"same payload as the one before", 0, 999, 6, true},
  };
  for (auto const& s : steps) {
    fakeNow += s.advance;
    EXPECT_EQ(filter.filter("dev", s.eventTime, s.crc), s.dropped) << s.what;
  }
  auto const entry = filter.entries().at("dev");
  EXPECT_EQ(entry.eventTime, 50);
  EXPECT_EQ(entry.crc, 6u);
  EXPECT_EQ(entry.timeout, fakeNow + 120);
}

TEST_F(FilterTest, FirstMessageOfADeviceIsAddedAndLogged) {
  scoped_capture capture;
  EXPECT_FALSE(filter.filter("dev", 7, 9));
  EXPECT_TRUE(logged(capture.records(), "add filter device:dev, eventTime:7,now:" + std::to_string(start), 0));
  auto const entry = filter.entries().at("dev");
  EXPECT_EQ(entry.eventTime, 7);
  EXPECT_EQ(entry.timeout, start + 120);
  EXPECT_EQ(entry.crc, 9u);

  EXPECT_TRUE(filter.filter("dev", 7, 9));
  EXPECT_TRUE(logged(capture.records(), "filter device:dev, eventTime:7", 0));
}

TEST_F(FilterTest, DevicesAreIndependent) {
  EXPECT_FALSE(filter.filter("a", 1, 42));
  EXPECT_FALSE(filter.filter("b", 1, 42));
  EXPECT_TRUE(filter.filter("a", 1, 42));
}

TEST_F(FilterTest, SweepErasesOnlyTheFirstExpiredEntryInKeyOrder) {
  EXPECT_FALSE(filter.filter("c", 1, 1));
  EXPECT_FALSE(filter.filter("a", 1, 1));
  EXPECT_FALSE(filter.filter("b", 1, 1));
  fakeNow += 121;
  EXPECT_FALSE(filter.filter("d", 1, 1));
  auto entries = filter.entries();
  EXPECT_EQ(entries.count("a"), 0u);
  EXPECT_EQ(entries.size(), 3u);
  // A dropped message sweeps nothing; the next one let through takes the next expired entry.
  EXPECT_TRUE(filter.filter("d", 1, 1));
  EXPECT_EQ(filter.entries().size(), 3u);
  EXPECT_FALSE(filter.filter("d", 2, 2));
  entries = filter.entries();
  EXPECT_EQ(entries.count("b"), 0u);
  EXPECT_EQ(entries.count("c"), 1u);
}

TEST_F(FilterTest, EntryAtExactlyItsTimeoutIsKept) {
  EXPECT_FALSE(filter.filter("a", 1, 1));
  fakeNow += 120;
  EXPECT_FALSE(filter.filter("b", 1, 1));
  EXPECT_EQ(filter.entries().count("a"), 1u);
  fakeNow += 1;
  EXPECT_FALSE(filter.filter("b", 2, 2));
  EXPECT_EQ(filter.entries().count("a"), 0u);
}

TEST_F(FilterTest, ReplacedEntryIsNotSweptByItsOldTimeout) {
  // "a" is refreshed later; the sweep must judge it by its new timeout.
  EXPECT_FALSE(filter.filter("a", 1, 1));
  fakeNow += 100;
  EXPECT_FALSE(filter.filter("a", 2, 2));
  fakeNow += 100;  // a's first timeout has passed, its second has not
  EXPECT_FALSE(filter.filter("b", 1, 1));
  EXPECT_EQ(filter.entries().size(), 2u);
  fakeNow += 21;
  EXPECT_FALSE(filter.filter("b", 2, 2));
  EXPECT_EQ(filter.entries().count("a"), 0u);
}

// A device text of `bytes` bytes, distinct for each i from its first bytes on.
std::string deviceName(std::size_t i, std::size_t bytes = 16) {
  std::string name = std::to_string(i) + "-";
  name.resize(std::max(bytes, name.size()), 'd');
  return name;
}

TEST_F(FilterTest, BeyondItsBoundTheDeviceLetThroughLongestAgoIsForgotten) {
  constexpr std::size_t bound = DuplicateFilter::maxDevices;
  for (std::size_t i = 0; i < bound; ++i) ASSERT_FALSE(filter.filter(deviceName(i), 1, 1));
  // Device 0 is let through again, so device 1 is now the one let through longest ago; a dropped
  // repeat of device 2 does not make it younger.
  EXPECT_FALSE(filter.filter(deviceName(0), 2, 2));
  EXPECT_TRUE(filter.filter(deviceName(2), 1, 1));
  EXPECT_EQ(filter.entries().size(), bound);

  EXPECT_FALSE(filter.filter(deviceName(bound), 1, 1));
  EXPECT_FALSE(filter.filter(deviceName(bound + 1), 1, 1));
  auto const entries = filter.entries();
  EXPECT_EQ(entries.size(), bound);
  EXPECT_EQ(entries.count(deviceName(1)), 0u);
  EXPECT_EQ(entries.count(deviceName(2)), 0u);
  EXPECT_EQ(entries.count(deviceName(0)), 1u);
  EXPECT_EQ(entries.count(deviceName(3)), 1u);
  // A forgotten device starts afresh: its repeat passes once.
  EXPECT_FALSE(filter.filter(deviceName(1), 1, 1));
  EXPECT_TRUE(filter.filter(deviceName(1), 1, 1));
}

TEST_F(FilterTest, LongDeviceTextsAreBoundedByTheirBytesToo) {
  constexpr std::size_t bytes = 64 * 1024;  // the longest an MQTT topic allows
  constexpr std::size_t fitting = DuplicateFilter::maxDeviceBytes / bytes;
  for (std::size_t i = 0; i <= fitting; ++i) ASSERT_FALSE(filter.filter(deviceName(i, bytes), 1, 1));
  auto const entries = filter.entries();
  EXPECT_EQ(entries.size(), fitting);
  EXPECT_EQ(entries.count(deviceName(0, bytes)), 0u);
  EXPECT_EQ(entries.count(deviceName(fitting, bytes)), 1u);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Messages on made-up device levels: what the filter keeps of them stays small, however many.
TEST(FilterMemory, ThreeHundredThousandDevicesCostAFewMiB) {
  DuplicateFilter filter{fakeClock};
  long const before = coretest::restartPeak();
  for (std::size_t i = 0; i < 300'000; ++i) ASSERT_FALSE(filter.filter(deviceName(i, 1000), 1, 1));
  long const growth = coretest::peakKiB() - before;
  std::printf("peak growth for 300,000 devices: %ld KiB\n", growth);
  EXPECT_LE(growth, 16 * 1024);
}
#endif

TEST(FilterThroughRouter, SamePayloadTwiceReachesTheRouteOnce) {
  Recorder recorder;
  HandlerRouter router(Velmorin::SkyPush::LCD, fakeHandler(), fakeClock);
  router.register_handler("print/start/printing", recorder.route());
  std::string const payload = envelope("print", "start", "printing");
  scoped_capture capture;
  EXPECT_TRUE(push(router, topicFor("D"), payload));
  EXPECT_FALSE(push(router, topicFor("D"), payload));
  EXPECT_TRUE(logged(capture.records(), "filter event:" + topicFor("D"), 0));
  EXPECT_TRUE(push(router, topicFor("E"), payload));
  EXPECT_EQ(recorder.count(), 2u);
}

}  // namespace
