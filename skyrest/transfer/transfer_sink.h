#pragma once
// The stream a download's body goes through. The receiving thread only copies bytes into
// blocks; a writer thread puts each block into the file while, when an MD5 is asked for, a
// digest thread feeds the same block to the MD5. The network, the disk and the digest all run
// at once, and a transfer goes as fast as the slowest of them rather than their sum.

#include <common/md5.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

namespace skyrest::http {

class DiskRoom;

class DigestingSink : public std::streambuf {
 public:
  // digest false: the bytes are only written (no MD5 is asked for). At most limit bytes are
  // accepted: a write past it fails, and overran() tells why. With a room, each block is
  // counted against it before it goes to the file, and settled once written; one that does not
  // fit is not written and fails the stream, and outOfRoom() tells why.
  DigestingSink(std::ostream& file, bool digest,
                std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(), DiskRoom* room = nullptr);
  // Waits for the helper threads; what is still queued is written (and digested) first.
  ~DigestingSink() override;
  DigestingSink(DigestingSink const&) = delete;
  DigestingSink& operator=(DigestingSink const&) = delete;

  // Upper-case hex MD5 of every byte accepted so far (empty when not digesting); waits until
  // all of them are digested.
  std::string md5();
  // Bytes accepted so far, and whether a write would have gone past the limit. Asked on the
  // thread that writes.
  std::uint64_t accepted() const { return accepted_; }
  bool overran() const { return overran_; }
  // Whether a block found no room; asked after md5().
  bool outOfRoom() const { return outOfRoom_.load(); }
  // Called once, on the receiving thread, as the first bytes arrive; false fails the stream
  // before any byte is taken, as a block without room does (outOfRoom() tells it).
  void beforeFirstByte(std::function<bool()> hook) { firstByte_ = std::move(hook); }

 protected:
  std::streamsize xsputn(char const* data, std::streamsize count) override;
  int_type overflow(int_type c) override;
  // Waits until every accepted byte is in the file; -1 when a write failed.
  int sync() override;

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };
  // Blocks pass in order: the n-th one handed over lives in slot n % kSlots, and a slot is
  // filled again only when the writer and the digest are both done with its last block.
  static constexpr std::size_t kSlots = 8;

  bool put(char const* data, std::size_t count);
  bool acquire();   // makes the next slot the current block, waiting for it to be free
  void handOff();   // the current block goes to the helpers; called with the lock held
  bool drain();
  std::uint64_t released() const;  // blocks both helpers are done with; lock held
  bool pass(Block const& block, bool writing);
  void consume(std::uint64_t& done, bool writing);

  std::ostream& file_;
  bool const digesting_;
  std::uint64_t const limit_;
  DiskRoom* const room_;  // used by the writer only
  std::uint64_t accepted_ = 0;
  std::function<bool()> firstByte_;
  bool overran_ = false;
  cMd5 digest_;
  Block slots_[kSlots];
  Block* current_ = nullptr;  // being filled by the receiving thread, not yet handed over
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t handed_ = 0;    // blocks handed over
  std::uint64_t written_ = 0;   // of those, in the file
  std::uint64_t digested_ = 0;  // of those, in the MD5
  std::atomic<bool> failed_{false};
  std::atomic<bool> outOfRoom_{false};
  bool closing_ = false;
  std::thread writer_;
  std::thread digester_;
};

}  // namespace skyrest::http
