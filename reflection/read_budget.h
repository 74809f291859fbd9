#pragma once
// What the reads of one thread may build while a budget is open there. The byte caps of a
// transport bound what arrives, not what it becomes: a list of `0` elements becomes one full
// record per two bytes, and a compressed text a thousand times its size. So a read counts, as
// it builds them and before each is allocated, the bytes of what it makes: the parser's own
// stack, the blocks of the parsed value's arena, record blocks sized from array lengths, lists
// and texts. The allocation that would take the budget past its limit is not made: the read is
// ended by read_budget_exceeded (a bad_alloc, as running out of memory ends it), releases what it
// built and reports its failure as it reports any other; the caller asks exceeded() afterwards.
//
// The caller opens the budget around its read (one reply, one message) and may count in what it
// already holds for it, such as the text being read. A budget opened while another is open on
// the thread counts on its own until it closes. Nothing is counted on a thread without one.

#include <cstddef>
#include <new>

namespace vl::json {

class read_budget_exceeded : public std::bad_alloc {
 public:
  char const* what() const noexcept override { return "the read would build more than its memory budget allows"; }
};

class read_budget {
 public:
  // limit: the bytes the reads may hold at once; held: what the caller holds for them already.
  explicit read_budget(std::size_t limit, std::size_t held = 0) noexcept
      : limit_(limit), held_(held), most_(held), outer_(slot()) {
    slot() = this;
  }
  ~read_budget() { slot() = outer_; }
  read_budget(read_budget const&) = delete;
  read_budget& operator=(read_budget const&) = delete;

  // Whether an allocation was refused while the budget was open.
  bool exceeded() const noexcept { return exceeded_; }
  // The most the reads held at once.
  std::size_t most_held() const noexcept { return most_; }

  // Counts bytes about to be allocated; throws read_budget_exceeded, counting nothing, when
  // they would pass the limit.
  void charge(std::size_t bytes) {
    if (!try_charge(bytes)) throw read_budget_exceeded();
  }
  // The same for a caller that cannot throw (a parser's callbacks): false, counting nothing,
  // when the bytes would pass the limit. Once it has refused, the budget refuses everything:
  // the read it counts is over.
  bool try_charge(std::size_t bytes) noexcept {
    if (exceeded_ || bytes > limit_ - held_ || held_ > limit_) {
      exceeded_ = true;
      return false;
    }
    held_ += bytes;
    if (held_ > most_) most_ = held_;
    return true;
  }
  // Counts bytes given back.
  void credit(std::size_t bytes) noexcept { held_ = bytes < held_ ? held_ - bytes : 0; }

  // The budget open on this thread, or null.
  static read_budget* current() noexcept { return slot(); }

 private:
  std::size_t limit_;
  std::size_t held_;
  std::size_t most_;
  bool exceeded_ = false;
  read_budget* outer_;

  static read_budget*& slot() noexcept {
    thread_local read_budget* open = nullptr;
    return open;
  }
};

namespace detail {

// Counts into the thread's budget, if one is open.
inline void charge(std::size_t bytes) {
  if (read_budget* const budget = read_budget::current()) budget->charge(bytes);
}
inline void credit(std::size_t bytes) noexcept {
  if (read_budget* const budget = read_budget::current()) budget->credit(bytes);
}

// What malloc takes for a block of n bytes: its header, rounded to its 16-byte steps, 32 at least.
constexpr std::size_t heap_block(std::size_t n) noexcept {
  if (n > static_cast<std::size_t>(-1) / 2) return static_cast<std::size_t>(-1);  // passes any limit
  std::size_t const chunk = (n + sizeof(std::size_t) + 15) / 16 * 16;
  return chunk < 32 ? 32 : chunk;
}

// Counts the block of count elements of size bytes each; an overflowing product passes any limit.
inline void charge_elements(std::size_t count, std::size_t size) {
  if (read_budget::current() == nullptr) return;
  if (size != 0 && count > (static_cast<std::size_t>(-1) - 64) / size) {
    charge(static_cast<std::size_t>(-1));
    return;
  }
  charge(heap_block(count * size));
}

}  // namespace detail

}  // namespace vl::json
