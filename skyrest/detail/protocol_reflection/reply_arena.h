#pragma once
// Where a reply's parsed value lives while the record is read from it: one arena that goes at
// once at the end, where the default allocator would allocate and free every text, array and
// object of the parsed value (that was about a third of a list reply's decode).
//
// The arena starts in a block kept by the thread (replies are decoded on the pool's workers, one
// after the other), so that a decode makes no large allocation of its own either: the allocator
// would first merge every small block freed since, and a block beyond its mapping threshold
// costs page faults on every decode. The kept block is at most kept_at_most bytes, so a pool
// keeps at most that per worker; a larger reply grows its arena on the heap, and a decode nested
// in another on the same thread (or one whose block could not be had) uses the heap alone.
// The block comes from malloc, not from operator new[]: it is not part of any record.

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/storage_ptr.hpp>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>

namespace vl::json::detail {

class reply_arena {
 public:
  explicit reply_arena(std::size_t text_length) {
    thread_local thread_block block;
    if (block.busy || !block.hold(wanted_for(text_length))) {
      resource_.emplace();
      return;
    }
    resource_.emplace(block.bytes.get(), block.size);
    block.busy = true;
    owner_ = &block;
  }
  ~reply_arena() {
    resource_.reset();
    if (owner_) owner_->busy = false;
  }
  reply_arena(reply_arena const&) = delete;
  reply_arena& operator=(reply_arena const&) = delete;

  boost::json::storage_ptr storage() { return &*resource_; }

 private:
  static constexpr std::size_t smallest = 4096;
  static constexpr std::size_t kept_at_most = std::size_t{256} << 10;

  // A parsed value takes about twice the bytes of its text.
  static std::size_t wanted_for(std::size_t text_length) {
    if (text_length > kept_at_most / 2) return kept_at_most;
    return text_length * 2 < smallest ? smallest : text_length * 2;
  }

  struct free_block {
    void operator()(unsigned char* p) const noexcept { std::free(p); }
  };

  struct thread_block {
    std::unique_ptr<unsigned char, free_block> bytes;
    std::size_t size = 0;
    bool busy = false;

    // True when the block holds at least wanted bytes.
    bool hold(std::size_t wanted) noexcept {
      if (size >= wanted) return true;
      bytes.reset(static_cast<unsigned char*>(std::malloc(wanted)));
      size = bytes ? wanted : 0;
      return bytes != nullptr;
    }
  };

  std::optional<boost::json::monotonic_resource> resource_;
  thread_block* owner_ = nullptr;
};

}  // namespace vl::json::detail
