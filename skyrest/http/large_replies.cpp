#include <skyrest/http/large_replies.h>
#include <skyrest/http/reply_limits.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace skyrest::http {

namespace {

struct Places {
  std::mutex mutex;
  std::condition_variable changed;
  int free = kLargeRepliesAtOnce;
  std::uint64_t left = 0;  // places given back so far
};

// Never destroyed: a worker may still give its place back while the process exits.
Places& places() {
  static Places* const all = new Places;
  return *all;
}

}  // namespace

bool enterLargeReply() {
  Places& p = places();
  std::unique_lock lock(p.mutex);
  for (;;) {
    if (p.free > 0) {
      --p.free;
      return true;
    }
    std::uint64_t const seen = p.left;
    // Each place given back starts the wait anew: only a stall ends it.
    if (!p.changed.wait_for(lock, kLargeReplyStall, [&] { return p.free > 0 || p.left != seen; })) return false;
  }
}

void leaveLargeReply() {
  Places& p = places();
  {
    std::lock_guard lock(p.mutex);
    ++p.free;
    ++p.left;
  }
  p.changed.notify_all();
}

}  // namespace skyrest::http
