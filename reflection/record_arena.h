#pragma once
// Where the texts and arrays of the records a read builds come from. By default they come from
// the C heap (strdup, new[]), one by one, and free_memory gives them back the same way. A caller
// whose records live only for a while and go all at once (a reply handed to its handler) opens a
// record_arena and reads while it is reading: the texts and array blocks of the records read on
// the thread meanwhile come from the arena's blocks (counted into the thread's budget, mapped
// from the system from 64 KiB on), and go back with the arena as one. So a burst of large reads on
// many threads leaves nothing in those threads' heaps, where malloc_trim could not reach it.
//
// Records built in an arena are never given to free_memory (their std::string and std::vector
// members are released by their own destructors, as always); copying them (deep_copy_in_place)
// makes records of the C heap, as for any record. Their array elements hold nothing that needs a
// destructor: that is checked when the reader is compiled.

#include <reflection/reply_arena.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace vl::json {

class record_arena {
 public:
  // text_length: the length of the text the records will be read from, which sizes the first
  // block (the records of a list take about half its text).
  explicit record_arena(std::size_t text_length) noexcept
      : resource_(nullptr, 0, std::clamp(text_length / 2, smallest_block, detail::arena_block_most),
                  detail::mapped_blocks::instance()) {}
  record_arena(record_arena const&) = delete;
  record_arena& operator=(record_arena const&) = delete;

  // While a reading lives, the reads of its thread build their records in the arena.
  class reading {
   public:
    explicit reading(record_arena& arena) noexcept : outer_(std::exchange(slot(), &arena)) {}
    ~reading() { slot() = outer_; }
    reading(reading const&) = delete;
    reading& operator=(reading const&) = delete;

   private:
    record_arena* outer_;
  };

  // The arena the reads of this thread build into, or null.
  static record_arena* current() noexcept { return slot(); }

  // A copy of text up to its first NUL, as strdup makes it.
  char* copy_text(char const* text) {
    std::size_t const n = std::strlen(text);
    char* const copy = static_cast<char*>(resource_.take(n + 1, 1));
    std::memcpy(copy, text, n + 1);
    return copy;
  }

  // count value-initialised elements.
  template <typename T>
  T* new_block(std::size_t count) {
    static_assert(std::is_trivially_destructible_v<T>, "array elements in an arena are never destroyed");
    if (count > (static_cast<std::size_t>(-1) >> 2) / sizeof(T)) throw std::bad_alloc();
    T* const block = static_cast<T*>(resource_.take(count * sizeof(T), alignof(T)));
    std::uninitialized_value_construct_n(block, count);
    return block;
  }

 private:
  static constexpr std::size_t smallest_block = 4096;

  static record_arena*& slot() noexcept {
    thread_local record_arena* open = nullptr;
    return open;
  }

  detail::arena_resource resource_;
};

}  // namespace vl::json
