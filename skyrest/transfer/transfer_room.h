#pragma once
// The room a download may take on the file system of its file. A body of unknown length stops
// short of the last tenth of that file system, or of its last GiB where a tenth is more, so
// that a body without an end never fills the user's disk; a length that is announced must fit
// into what is free, and then bounds the file itself.
//
// The downloads of the process into one file system share its room: each one's bytes, written
// or on their way, and each one's announced length that is not written yet, are counted for
// all of them, so that downloads at once stop together before the reserve and announced lengths
// that fit only alone are refused in the order they arrive. The free space is asked when the
// first of them starts, then again only when the counted room runs out (or after kRecheckBytes,
// so that what others write meanwhile is seen): writing costs one statvfs per many blocks.

#include <cstdint>
#include <memory>

namespace skyrest::http {

class DiskRoom {
 public:
  // Bytes written between two looks at the free space at most.
  static constexpr std::uint64_t kRecheckBytes = 64ull << 20;

  // fd: the open file written, asked for its file system (it stays the caller's, and open
  // while the room is used). -1 (a device written in place), or a file system that tells
  // nothing of its size: no limit.
  explicit DiskRoom(int fd);
  // What it announced and did not write goes back to the others.
  ~DiskRoom();
  DiskRoom(DiskRoom const&) = delete;
  DiskRoom& operator=(DiskRoom const&) = delete;

  bool limited() const;
  // Bytes a body of unknown length may still take with the reserve kept, and bytes free, as of
  // the last look, less what the downloads into the file system count meanwhile.
  std::uint64_t left() const;
  std::uint64_t free() const;
  // The body's length is known: true when it fits into what is free beside what the others
  // count; it is counted for them then, and the writes up to it always find room. Called
  // before the first block is taken.
  bool announce(std::uint64_t length);
  // Counts bytes about to be written; false, and nothing counted, when they would eat into
  // the reserve.
  bool take(std::uint64_t bytes);
  // The bytes of a take have gone to the file (or failed to): the next look sees them.
  void settle(std::uint64_t bytes);

  struct FileSystem;

 private:
  int fd_;
  std::shared_ptr<FileSystem> shared_;  // null: no limit
  bool bounded_ = false;                // a length was announced
  std::uint64_t promised_ = 0;          // of it, not yet taken
  std::uint64_t inFlight_ = 0;          // taken, not yet settled
};

}  // namespace skyrest::http
