#pragma once
// The body of an upload: a helper thread reads the file ahead in blocks and digests them, so
// the disk and the MD5 run alongside the network; libcurl's read callback only copies.

#include <common/md5.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <istream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace skyrest::http {

class DigestingSource {
 public:
  // Reads at most size bytes of in: never more than announced, whatever the file holds now.
  DigestingSource(std::istream& in, std::uint64_t size);
  ~DigestingSource();
  DigestingSource(DigestingSource const&) = delete;
  DigestingSource& operator=(DigestingSource const&) = delete;

  // Up to count bytes into out; 0 at the end. failed is set when the file ended before its
  // announced size or could not be read.
  std::size_t read(char* out, std::size_t count, bool& failed);
  // Upper-case hex MD5 of every byte read from the file; ends the reading ahead and waits for
  // it. Called once the reply is in.
  std::string md5();

 private:
  using Block = std::vector<char>;
  void work();

  std::istream& in_;
  std::uint64_t remaining_;
  cMd5 digest_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> ready_;
  std::size_t offset_ = 0;  // bytes of ready_.front() already handed out
  bool done_ = false;
  bool failed_ = false;
  bool closing_ = false;
  std::thread helper_;
};

}  // namespace skyrest::http
