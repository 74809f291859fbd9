#pragma once
// Which encodings of a reply body libcurl may undo. gzip and deflate decode through a window of
// 32 KiB whatever the reply says; zstd and brotli set up the window the reply asks for (a zstd
// frame header of six bytes makes 128 MiB), and every stacked encoding adds its own decoder.

#include <cstddef>

namespace skyrest::http {

// The Accept-Encoding of an exchange that asks for compression.
inline constexpr char kOfferedEncodings[] = "gzip, deflate";

// Watches the header lines of every response of one exchange as libcurl's header callback
// (CURLOPT_HEADERFUNCTION, data: a ReplyEncodingCheck) and ends the exchange, before any of a
// body is decoded, when a response names an encoding other than gzip or deflate, or more than
// one. libcurl undoes a Transfer-Encoding always, and a Content-Encoding only when the exchange
// asked for compression; the check counts what libcurl would undo.
class ReplyEncodingCheck {
 public:
  explicit ReplyEncodingCheck(bool contentDecoded) : contentDecoded_(contentDecoded) {}

  static std::size_t onHeaderLine(char* line, std::size_t size, std::size_t count, void* check);
  bool refused() const { return refused_; }

 private:
  void read(char const* line, std::size_t length);

  bool contentDecoded_;
  int named_ = 0;  // encodings named by the response being read
  bool refused_ = false;
};

}  // namespace skyrest::http
