// The room a download may take, read off file systems of a known size: a body of unknown length
// keeps a tenth of its file system free, or 1 GiB where a tenth is more; an announced length
// must fit into what is free. The tmpfs mounts take no memory until written.
#include "small_file_system.h"

#include <skyrest/transfer/transfer_room.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

using skyrest::http::DiskRoom;
using transfertest::SmallFileSystem;

namespace {

// What the room leaves over the exact figures: a block and the bytes a stream may still hold.
constexpr std::uint64_t kAtMostOver = (64u << 10) + 4096;

// A file made on the small file system, open to write as a download's is.
class Touched {
 public:
  explicit Touched(SmallFileSystem const& small, char const* name = "part")
      : fd_(::open((small.path() / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {}
  ~Touched() { ::close(fd_); }
  Touched(Touched const&) = delete;
  Touched& operator=(Touched const&) = delete;
  operator int() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

TEST(DiskRoom, TheReserveIsATenthAtMostOneGiB) {
  struct Case {
    char const* name;
    std::uint64_t size;
  };
  for (auto const& c : {Case{"a tenth", 64ull << 20}, Case{"1 GiB", 40ull << 30}}) {
    SCOPED_TRACE(c.name);
    SmallFileSystem small(c.size);
    Touched const part(small);
    DiskRoom room(part);
    ASSERT_TRUE(room.limited());
    std::uint64_t const exact = small.free() - small.reserve();
    EXPECT_LE(room.left(), exact);
    EXPECT_GE(room.left() + kAtMostOver, exact);
    EXPECT_LE(room.free(), small.free());
    EXPECT_GE(room.free() + kAtMostOver, small.free());
  }
}

// A length that fits bounds the file: its writes may take the reserve.
TEST(DiskRoom, AnAnnouncedLengthThatFitsBoundsTheFile) {
  SmallFileSystem small(64ull << 20);
  Touched const part(small);
  {
    DiskRoom room(part);
    EXPECT_FALSE(room.announce(small.free() + 1));
    EXPECT_TRUE(room.limited());
    EXPECT_FALSE(room.take(room.left() + 1));
  }
  DiskRoom room(part);
  std::uint64_t const length = room.left() + (small.reserve() / 2);
  ASSERT_TRUE(room.announce(length));
  EXPECT_TRUE(room.take(length));
}

// The downloads into one file system share its room: what one takes, or has announced and not
// yet written, the others' room no longer holds; together they stop before the reserve, and a
// length that fits alone but not beside another's is refused until that one ends.
TEST(DiskRoom, RoomsOnOneFileSystemShareIt) {
  SmallFileSystem small(64ull << 20);
  Touched const a(small, "a");
  Touched const b(small, "b");
  std::uint64_t const exact = small.free() - small.reserve();
  {
    DiskRoom first(a);
    DiskRoom second(b);
    std::uint64_t const left = second.left();
    ASSERT_TRUE(first.take(1u << 20));
    EXPECT_EQ(second.left(), left - (1u << 20));
    std::uint64_t taken = 1u << 20;
    // (Bounded: nothing is written, and a room that does not count would go on for ever.)
    for (bool more = true; more && taken <= small.size();) {
      more = false;
      for (DiskRoom* room : {&first, &second})
        if (room->take(1u << 20)) {
          taken += 1u << 20;
          more = true;
        }
    }
    EXPECT_LE(taken, exact);
    EXPECT_GE(taken + (2u << 20), exact);
  }
  std::uint64_t const length = small.free() * 3 / 5;
  DiskRoom second(b);
  {
    DiskRoom first(a);
    ASSERT_TRUE(first.announce(length));
    EXPECT_FALSE(second.announce(length));
    EXPECT_LE(second.left(), exact - length);
  }
  EXPECT_TRUE(second.announce(length));
}

TEST(DiskRoom, ADeviceHasNoLimit) {
  DiskRoom room(-1);
  EXPECT_FALSE(room.limited());
  EXPECT_TRUE(room.announce(1ull << 50));
  EXPECT_TRUE(room.take(1ull << 50));
}
