#include <skyrest/http/reply_body.h>

#include <skyrest/http/large_replies.h>
#include <skyrest/http/reply_limits.h>

#include <common/system_pages.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace skyrest::http {

namespace {

constexpr std::size_t kSmallest = std::size_t{16} << 10;

}  // namespace

bool ReplyBody::reserve(std::size_t total) {
  if (total >= cap_) return false;
  return total <= capacity_ || resize(total);
}

bool ReplyBody::admit(std::size_t total) {
  if (large_ || total < kLargeReplyFrom) return true;
  large_ = enterLargeReply();
  return large_;
}

bool ReplyBody::append(char const* bytes, std::size_t n) {
  if (n == 0) return true;
  if (!fits(n)) return false;
  std::size_t const needed = size_ + n;
  // On the heap, doubling keeps the moves few; the cap bounds the last step.
  if (needed > capacity_ && !resize(std::min(std::max({needed, 2 * capacity_, kSmallest}), cap_ - 1))) return false;
  std::memcpy(bytes_ + size_, bytes, n);
  size_ = needed;
  if (large_) largeReplyMoved();
  return true;
}

bool ReplyBody::resize(std::size_t capacity) {
  if (capacity < kMappedFrom) {
    void* const moved = std::realloc(bytes_, capacity);
    if (!moved) return false;
    bytes_ = static_cast<char*>(moved);
    capacity_ = capacity;
    return true;
  }
  // A large body takes the address space of the whole cap at once: it never moves again, and
  // only the pages it fills take memory.
  void* const pages = kit::system_pages::map(cap_, true);
  if (!pages) return false;
  if (size_ != 0) std::memcpy(pages, bytes_, size_);
  std::free(bytes_);
  bytes_ = static_cast<char*>(pages);
  capacity_ = cap_;
  return true;
}

void ReplyBody::release() {
  if (mapped())
    kit::system_pages::unmap(bytes_, capacity_);
  else
    std::free(bytes_);
  bytes_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  givenBack_ = 0;
  if (large_) leaveLargeReply();
  large_ = false;
}

}  // namespace skyrest::http
