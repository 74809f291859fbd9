#pragma once
// The room a download may take on the file system of its file. A body of unknown length stops
// short of the last tenth of that file system, or of its last GiB where a tenth is more, so
// that a body without an end never fills the user's disk; a length that is announced must fit
// into what is free, and then bounds the file itself. The free space is asked once, then again
// only when the bytes counted since run out (or after kRecheckBytes, so that what others write
// meanwhile is seen): writing costs one statvfs per many blocks.

#include <cstdint>
#include <limits>

namespace skyrest::http {

class DiskRoom {
 public:
  // Bytes written between two looks at the free space at most.
  static constexpr std::uint64_t kRecheckBytes = 64ull << 20;

  // fd: the open file written, asked for its file system (it stays the caller's, and open
  // while the room is used). -1 (a device written in place), or a file system that tells
  // nothing of its size: no limit.
  explicit DiskRoom(int fd);
  DiskRoom(DiskRoom const&) = delete;
  DiskRoom& operator=(DiskRoom const&) = delete;

  bool limited() const { return limited_; }
  // Bytes that may still be written with the reserve kept, as of the last look.
  std::uint64_t left() const { return limited_ ? left_ : std::numeric_limits<std::uint64_t>::max(); }
  // Bytes free, as of the last look.
  std::uint64_t free() const { return limited_ ? free_ : std::numeric_limits<std::uint64_t>::max(); }
  // The body's length is known: true when it fits into what is free; the writes are no longer
  // counted then, since the length bounds them. Called before the first block is taken.
  bool announce(std::uint64_t length);
  // Counts bytes about to be written; false, and nothing counted, when they would eat into
  // the reserve.
  bool take(std::uint64_t bytes);

 private:
  void measure();

  int fd_ = -1;
  bool limited_ = false;
  std::uint64_t left_ = 0;
  std::uint64_t free_ = 0;
  std::uint64_t budget_ = 0;  // bytes that may be counted before the next look
};

}  // namespace skyrest::http
