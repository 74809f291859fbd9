#pragma once
// A reply body kept in memory, always below a cap, and the stream the reply callback reads it
// through. A small body lives on the heap. A large one lives in pages mapped for it alone, the
// address space of the whole cap at once (only the pages it fills take memory, and it never
// moves): its pages go back to the system as soon as it goes, so that neither malloc's heaps nor
// its thresholds (which rise with every large block it frees) keep what a large reply took.

#include <cstddef>
#include <streambuf>

namespace skyrest::http {

class ReplyBody {
 public:
  // cap: the size a body must stay below.
  explicit ReplyBody(std::size_t cap) : cap_(cap) {}
  ~ReplyBody() { release(); }
  ReplyBody(ReplyBody const&) = delete;
  ReplyBody& operator=(ReplyBody const&) = delete;

  // Room for a body of total bytes, as its Content-Length announces. False, and nothing changed,
  // when total reaches the cap or there is no memory for it.
  bool reserve(std::size_t total);
  // Whether n more bytes keep the body below the cap.
  bool fits(std::size_t n) const { return n < cap_ - size_; }
  // False, and nothing added, when the body would reach the cap or there is no memory.
  bool append(char const* bytes, std::size_t n);
  // Gives the memory back at once; the body is empty afterwards.
  void release();

  char* data() { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  bool mapped() const { return capacity_ >= kMappedFrom; }
  bool resize(std::size_t capacity);

  // A body that needs this much room or more lives in pages of its own.
  static constexpr std::size_t kMappedFrom = std::size_t{256} << 10;

  std::size_t cap_;
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The body as the reply callback's stream: it reads the bytes where they are. A request job
// takes them from body() directly instead of reading a copy.
class ReplyBodyView : public std::streambuf {
 public:
  explicit ReplyBodyView(ReplyBody& body) : body_(body) {
    char* const begin = body.data();
    setg(begin, begin, begin + body.size());
  }
  ReplyBody& body() { return body_; }

 private:
  ReplyBody& body_;
};

}  // namespace skyrest::http
