#pragma once
// The body of an upload. A reader thread reads the file ahead in blocks, a digest thread feeds
// each block to the MD5, and libcurl's read callback only copies blocks out: the disk, the
// digest and the network all run at once, and the upload goes as fast as the slowest of them.

#include <common/md5.h>

#include <condition_variable>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace skyrest::http {

class DigestingSource {
 public:
  // Reads at most size bytes of in: never more than announced, whatever the file holds now.
  DigestingSource(std::istream& in, std::uint64_t size);
  ~DigestingSource();
  DigestingSource(DigestingSource const&) = delete;
  DigestingSource& operator=(DigestingSource const&) = delete;

  // Up to count bytes into out; 0 at the end. failed is set when the file ended before its
  // announced size or could not be read. Called on one thread only.
  std::size_t read(char* out, std::size_t count, bool& failed);
  // Upper-case hex MD5 of every byte read from the file; ends the reading ahead and waits for
  // it and for the digest. Called once the reply is in.
  std::string md5();

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };
  // The n-th block read lives in slot n % kSlots; a slot is read into again only when the
  // digest and the sending side are both done with its last block.
  static constexpr std::size_t kSlots = 8;

  void load();
  void digest();
  std::uint64_t released() const;  // lock held

  std::istream& in_;
  std::uint64_t remaining_;
  cMd5 digest_;
  Block slots_[kSlots];
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t loaded_ = 0;    // blocks read from the file
  std::uint64_t digested_ = 0;  // of those, in the MD5
  std::uint64_t sent_ = 0;      // of those, handed out whole
  std::size_t offset_ = 0;      // bytes of block sent_ already handed out
  bool done_ = false;           // the reading has ended (end of size, a failed read, or closing)
  bool failed_ = false;
  bool closing_ = false;        // no more reading ahead
  bool abandoned_ = false;      // nor digesting: the object goes
  std::thread reader_;
  std::thread digester_;
};

}  // namespace skyrest::http
