#pragma once
// Where a reply's parsed value lives while the record is read from it: one arena that goes at
// once at the end, where the default allocator would allocate and free every text, array and
// object of the parsed value (that was about a third of a list reply's decode).
//
// The arena starts in a block kept by the thread (a thread decodes one text after the other), so
// that a decode makes no large allocation of its own either: the allocator would first merge
// every small block freed since, and a block beyond its mapping threshold costs page faults on
// every decode. The kept block is at most kept_at_most bytes, so a thread keeps at most that. A
// text whose parsed value needs more than the kept block gets an arena of its own, and so do a
// decode nested in another on the same thread and one whose block could not be had. Blocks of a
// MiB or more, which only large texts need, are mapped from the system and given back to it when
// the read ends, so that a burst of large texts leaves nothing in the threads' heaps (see
// arena_blocks).
// The kept block comes from malloc, not from operator new[]: it is not part of any record.
//
// Every block an arena takes, and the parser's own stack, is counted into the thread's read
// budget before it is taken (read_budget.h). Blocks grow to at most arena_block_most, so that
// what a budget counts of an arena is at most one block more than the arena hands out.

#include <common/system_pages.h>
#include <reflection/read_budget.h>

#include <boost/json/memory_resource.hpp>
#include <boost/json/storage_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace vl::json::detail {

// Where the arena's blocks beyond the kept one, and the parser's stack, come from. A large block
// comes from the system and goes back to it as soon as it is freed (common/system_pages.h says
// why not from malloc). A smaller block comes from malloc, where the one the last read freed
// serves the next read without a page fault on every 4 KiB of it. Every block is counted into the
// thread's read budget while it is held.
template <std::size_t MappedFrom>
class system_blocks final : public boost::json::memory_resource {
 public:
  static system_blocks* instance() {
    static system_blocks blocks;
    return &blocks;
  }

 private:
  // Each block starts with its length: an arena may free a block with another size than it
  // asked for.
  static constexpr std::size_t header = alignof(std::max_align_t);

  void* do_allocate(std::size_t n, std::size_t) override {
    if (n > static_cast<std::size_t>(-1) / 2) throw std::bad_alloc();
    std::size_t const length = n + header;
    charge(length);
    void* block = nullptr;
    if (length < MappedFrom) {
      block = std::malloc(length);
    } else {
      block = kit::system_pages::map(length);
    }
    if (!block) {
      credit(length);
      throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = length;
    return static_cast<unsigned char*>(block) + header;
  }
  void do_deallocate(void* p, std::size_t, std::size_t) override {
    void* const block = static_cast<unsigned char*>(p) - header;
    std::size_t const length = *static_cast<std::size_t*>(block);
    if (length < MappedFrom)
      std::free(block);
    else
      kit::system_pages::unmap(block, length);
    credit(length);
  }
  bool do_is_equal(boost::json::memory_resource const& other) const noexcept override { return this == &other; }
};

// Blocks of the parsed values' arenas: only large replies need blocks of a MiB.
using arena_blocks = system_blocks<std::size_t{1} << 20>;
// Blocks that each reply takes anew: the parser's stack, which holds every element of an array
// until the array ends (it grows by doubling and frees each smaller stack as it goes), and the
// record arenas (record_arena.h). Mapped from 64 KiB on, so that what a thread kept of them in
// its heap stays small.
using mapped_blocks = system_blocks<std::size_t{64} << 10>;

inline constexpr std::size_t arena_block_most = std::size_t{8} << 20;

// Hands out memory from blocks it takes from its upstream and frees them all at once when it
// goes; freeing one allocation does nothing. Each new block is twice the last, up to
// arena_block_most; a larger allocation gets a block of its own size.
class arena_resource final : public boost::json::memory_resource {
 public:
  // The first block is the caller's buffer of size bytes, when not null, and the next one taken
  // (from blocks) is next bytes.
  arena_resource(unsigned char* buffer, std::size_t size, std::size_t next,
                 boost::json::memory_resource* blocks = arena_blocks::instance()) noexcept
      : at_(buffer), end_(buffer ? buffer + size : nullptr), next_(next), blocks_from_(blocks) {}
  ~arena_resource() {
    while (blocks_) {
      block* const next = blocks_->next;
      blocks_from_->deallocate(blocks_, blocks_->size);
      blocks_ = next;
    }
  }
  arena_resource(arena_resource const&) = delete;
  arena_resource& operator=(arena_resource const&) = delete;

  // n bytes aligned to align (a power of two at most that of max_align_t).
  void* take(std::size_t n, std::size_t align) {
    if (n == 0) n = 1;
    std::size_t const pad = static_cast<std::size_t>(0 - reinterpret_cast<std::uintptr_t>(at_)) & (align - 1);
    std::size_t const room = static_cast<std::size_t>(end_ - at_);
    if (pad <= room && n <= room - pad) {
      unsigned char* const p = at_ + pad;
      at_ = p + n;
      return p;
    }
    return grow(n, align);
  }

 private:
  struct alignas(std::max_align_t) block {
    block* next;
    std::size_t size;
  };

  void* grow(std::size_t n, std::size_t align) {
    if (n > static_cast<std::size_t>(-1) / 4) throw std::bad_alloc();
    std::size_t const wanted = n + align;
    std::size_t const size = wanted > next_ ? wanted : next_;
    void* const memory = blocks_from_->allocate(sizeof(block) + size);
    blocks_ = ::new (memory) block{blocks_, sizeof(block) + size};
    at_ = reinterpret_cast<unsigned char*>(blocks_ + 1);
    end_ = at_ + size;
    next_ = std::min(2 * next_, arena_block_most);
    return take(n, align);
  }

  void* do_allocate(std::size_t n, std::size_t align) override { return take(n, align); }
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(boost::json::memory_resource const& other) const noexcept override { return this == &other; }

  unsigned char* at_ = nullptr;
  unsigned char* end_ = nullptr;
  std::size_t next_;
  boost::json::memory_resource* blocks_from_;
  block* blocks_ = nullptr;
};

}  // namespace vl::json::detail

// A value in an arena is dropped without a walk through it: freeing in an arena does nothing.
template <>
struct boost::json::is_deallocate_trivial<vl::json::detail::arena_resource> {
  static constexpr bool value = true;
};

namespace vl::json::detail {

class reply_arena {
 public:
  explicit reply_arena(std::size_t text_length)
      : owner_(kept_block(wanted_for(text_length))),
        resource_(owner_ ? owner_->bytes.get() : nullptr, owner_ ? owner_->size : 0,
                  std::min(owner_ ? owner_->size : wanted_for(text_length), arena_block_most)) {}
  ~reply_arena() {
    if (owner_) owner_->busy = false;
  }
  reply_arena(reply_arena const&) = delete;
  reply_arena& operator=(reply_arena const&) = delete;

  boost::json::storage_ptr storage() { return &resource_; }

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

  // The thread's kept block, now busy, when it is free and holds wanted bytes; null otherwise.
  static thread_block* kept_block(std::size_t wanted) noexcept {
    thread_local thread_block block;
    if (wanted > kept_at_most || block.busy || !block.hold(wanted)) return nullptr;
    block.busy = true;
    return &block;
  }

  thread_block* owner_;
  arena_resource resource_;
};

}  // namespace vl::json::detail
