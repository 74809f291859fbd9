#pragma once
// Where a reply's parsed value lives while the record is read from it: one arena that goes at
// once at the end, where the default allocator would allocate and free every text, array and
// object of the parsed value (that was about a third of a list reply's decode).
//
// The arena starts in a block kept by the thread (replies are decoded on the pool's workers, one
// after the other), so that a decode makes no large allocation of its own either: the allocator
// would first merge every small block freed since, and a block beyond its mapping threshold
// costs page faults on every decode. The kept block is at most kept_at_most bytes, so a pool
// keeps at most that per worker. A reply whose parsed value needs more than the kept block gets
// an arena of its own sized for the whole value, and so do a decode nested in another on the
// same thread and one whose block could not be had. Blocks of a MiB or more, which only large
// replies need, are mapped from the system and given back to it when the read ends, so that a
// burst of large replies leaves nothing in the workers' heaps (see arena_blocks).
// The kept block comes from malloc, not from operator new[]: it is not part of any record.

#include <boost/json/memory_resource.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/storage_ptr.hpp>

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

namespace vl::json::detail {

// Where the arena's blocks beyond the kept one come from. A large block is mapped from the
// system and unmapped as soon as it is freed: through malloc it would stay in the heap of the
// thread that freed it, and raise malloc's threshold for blocks of their own so that the next
// ones stay there too. A smaller block comes from malloc, where the one the last read freed
// serves the next read without a page fault on every 4 KiB of it.
class arena_blocks final : public boost::json::memory_resource {
 public:
  static arena_blocks* instance() {
    static arena_blocks blocks;
    return &blocks;
  }

 private:
  static constexpr std::size_t mapped_from = std::size_t{1} << 20;
  // Each block starts with its length: the monotonic resource frees a block with another size
  // than it asked for (without the bytes of its own header).
  static constexpr std::size_t header = alignof(std::max_align_t);

  void* do_allocate(std::size_t n, std::size_t) override {
    std::size_t const length = n + header;
    void* block = nullptr;
    if (length < mapped_from) {
      block = std::malloc(length);
    } else {
      block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (block == MAP_FAILED) block = nullptr;
    }
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = length;
    return static_cast<unsigned char*>(block) + header;
  }
  void do_deallocate(void* p, std::size_t, std::size_t) override {
    void* const block = static_cast<unsigned char*>(p) - header;
    std::size_t const length = *static_cast<std::size_t*>(block);
    if (length < mapped_from)
      std::free(block);
    else
      munmap(block, length);
  }
  bool do_is_equal(boost::json::memory_resource const& other) const noexcept override { return this == &other; }
};

class reply_arena {
 public:
  explicit reply_arena(std::size_t text_length) {
    thread_local thread_block block;
    std::size_t const wanted = wanted_for(text_length);
    if (wanted > kept_at_most || block.busy || !block.hold(wanted)) {
      resource_.emplace(wanted, arena_blocks::instance());
      return;
    }
    resource_.emplace(block.bytes.get(), block.size, arena_blocks::instance());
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

  // A parsed value takes about twice the bytes of its text (up to three times for records of
  // many short keys and numbers).
  static std::size_t wanted_for(std::size_t text_length) {
    return text_length < smallest / 2 ? smallest : 2 * text_length;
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
