#include <skyrest/http/large_replies.h>
#include <skyrest/http/reply_limits.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace skyrest::http {

namespace {

struct Places {
  std::mutex mutex;
  std::condition_variable changed;
  int free = kLargeRepliesAtOnce;
  std::uint64_t left = 0;                  // places given back so far
  std::atomic<std::uint64_t> moved{0};     // bodies of place holders that grew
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
    std::uint64_t const moved = p.moved.load(std::memory_order_relaxed);
    // Each place given back, and each stretch in which the holders received, starts the wait
    // anew: only a stall ends it.
    if (p.changed.wait_for(lock, kLargeReplyStall, [&] { return p.free > 0 || p.left != seen; })) continue;
    if (p.moved.load(std::memory_order_relaxed) == moved) return false;
  }
}

void largeReplyMoved() noexcept { places().moved.fetch_add(1, std::memory_order_relaxed); }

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
