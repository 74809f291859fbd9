#pragma once
// A reply body kept in memory, always below a cap, and the stream the reply callback reads it
// through. A small body lives on the heap. A large one lives in pages mapped for it alone, the
// address space of the whole cap at once (only the pages it fills take memory, and it never
// moves): the pages its reader has parsed go back to the system during the parse, and the rest
// as soon as it goes (common/system_pages.h says why not through malloc).
// What a reply handler calls is defined here: handlers are templates, built wherever they are used.

#include <common/system_pages.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <utility>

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
  // Whether the body may grow to total bytes: one that reaches kLargeReplyFrom first takes a place
  // among the large replies (large_replies.h), waiting for one, and keeps it until it is
  // released. False when no place came free.
  bool admit(std::size_t total);
  // False, and nothing added, when the body would reach the cap or there is no memory.
  bool append(char const* bytes, std::size_t n);
  // Gives the memory back at once; the body is empty afterwards.
  void release();

  // Gives back the pages of a body in pages of its own that lie wholly before offset; their
  // bytes read as zero afterwards. A body on the heap keeps its bytes. Returns how many bytes
  // went back now.
  std::size_t giveBackBefore(std::size_t offset) {
    static std::size_t const page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (!mapped()) return 0;
    std::size_t const whole = std::min(offset, size_) / page * page;
    if (whole <= givenBack_) return 0;
    kit::system_pages::give_back(bytes_ + givenBack_, whole - givenBack_);
    std::size_t const back = whole - givenBack_;
    givenBack_ = whole;
    return back;
  }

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
  std::size_t givenBack_ = 0;
  bool large_ = false;  // holds a place among the large replies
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

// The body a request job hands on on this thread, while it does: the reply's reader may give
// back what it has parsed of it (the parsed value holds copies of what it needs), so that the
// text and the parsed value do not take their room together.
class HandingOn {
 public:
  explicit HandingOn(ReplyBody& body) : outer_(std::exchange(current_, &body)) {}
  ~HandingOn() { current_ = outer_; }
  HandingOn(HandingOn const&) = delete;
  HandingOn& operator=(HandingOn const&) = delete;

  // The reader has parsed the first `passed` bytes of text; nothing happens unless text is the
  // body handed on here. Returns how many bytes of it went back now.
  static std::size_t parsed(char const* text, std::size_t passed) {
    if (current_ && current_->data() == text) return current_->giveBackBefore(passed);
    return 0;
  }

 private:
  static inline thread_local ReplyBody* current_ = nullptr;
  ReplyBody* outer_;
};

}  // namespace skyrest::http
