#pragma once
// A stream buffer that writes straight into an open file descriptor, with no buffer of its own:
// a download hands its file blocks of a MiB, and what it has handed over is in the file.

#include <streambuf>

namespace skyrest::http {

class DescriptorWriter : public std::streambuf {
 public:
  // fd stays the caller's; -1: every write fails.
  explicit DescriptorWriter(int fd = -1) : fd_(fd) {}
  void attach(int fd) { fd_ = fd; }

 protected:
  std::streamsize xsputn(char const* data, std::streamsize count) override;
  int_type overflow(int_type c) override;

 private:
  int fd_;
};

}  // namespace skyrest::http
