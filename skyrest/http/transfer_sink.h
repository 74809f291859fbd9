#pragma once
// The stream a download's body goes through: the receiving thread only copies bytes into
// blocks, and a helper thread writes each block to the file and feeds it to the MD5, so the
// digest and the disk run alongside the network instead of after it.

#include <common/md5.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace skyrest::http {

class DigestingSink : public std::streambuf {
 public:
  // digest false: the bytes are only written (no MD5 is asked for). At most limit bytes are
  // accepted: a write past it fails, and overran() tells why.
  DigestingSink(std::ostream& file, bool digest,
                std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());
  // Waits for the helper thread; what is still queued is written first.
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

 protected:
  std::streamsize xsputn(char const* data, std::streamsize count) override;
  int_type overflow(int_type c) override;
  // Waits until every accepted byte is in the file; -1 when a write failed.
  int sync() override;

 private:
  using Block = std::vector<char>;

  bool put(char const* data, std::size_t count);
  void handOff();  // the current block goes to the helper; called with the lock held
  bool drain();
  void work();

  std::ostream& file_;
  bool const digesting_;
  std::uint64_t const limit_;
  std::uint64_t accepted_ = 0;
  bool overran_ = false;
  cMd5 digest_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> full_;   // waiting for the helper, in order
  std::vector<Block> free_;  // ready for new bytes
  Block current_;
  int busy_ = 0;             // blocks the helper is writing now
  bool failed_ = false;
  bool closing_ = false;
  std::thread helper_;
};

}  // namespace skyrest::http
