#pragma once
// What decoding one message may cost the host's memory: the parser's buffers, the parsed
// document, the records and their texts, counted as they are built, before each block is made.
// The count is generous where the exact figure would depend on the allocator (a vector's or a
// buffer's outgrown blocks stay counted), so what is counted bounds the peak a message adds.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace devlink::detail {

// Counted bytes one message may take; with malloc's own slack the peak a message adds to the
// process stays below 64 MiB. A printer's report of 1 MiB takes about a sixth of it.
inline constexpr std::size_t kMessageBudget = 48u << 20;

// The bytes malloc takes for a block of `bytes`: its header, a multiple of 16, at least 32.
constexpr std::size_t heap_block(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() / 2) return std::numeric_limits<std::size_t>::max();
  std::size_t const block = (bytes + 8 + 15) & ~std::size_t{15};
  return block < 32 ? 32 : block;
}

// A block of count elements of element_size bytes each.
constexpr std::size_t array_block(std::uint64_t count, std::size_t element_size) {
  if (element_size != 0 && count > std::numeric_limits<std::size_t>::max() / 2 / element_size)
    return std::numeric_limits<std::size_t>::max();
  return heap_block(static_cast<std::size_t>(count) * element_size);
}

// The heap block of a std::string of size characters: none while they fit its own room.
constexpr std::size_t text_block(std::size_t size) { return size > 15 ? heap_block(size + 1) : 0; }

class MessageBudget {
 public:
  // Counts bytes about to be allocated; false, now and for every later call, once the message
  // has taken more than its budget.
  bool take(std::size_t bytes) noexcept {
    if (bytes > left_) {
      left_ = 0;
      exceeded_ = true;
    }
    if (exceeded_) return false;
    left_ -= bytes;
    return true;
  }
  bool exceeded() const noexcept { return exceeded_; }

 private:
  std::size_t left_ = kMessageBudget;
  bool exceeded_ = false;
};

// The budget of the message the calling thread decodes, for the record reader below the router
// (whose readers take no budget argument). The router opens it for the whole message.
class MessageBudgetScope {
 public:
  explicit MessageBudgetScope(MessageBudget& budget) noexcept : previous_(current()) { current() = &budget; }
  ~MessageBudgetScope() { current() = previous_; }
  MessageBudgetScope(MessageBudgetScope const&) = delete;
  MessageBudgetScope& operator=(MessageBudgetScope const&) = delete;

  static MessageBudget*& current() noexcept {
    thread_local MessageBudget* budget = nullptr;
    return budget;
  }

 private:
  MessageBudget* previous_;
};

// Counts a block the reader is about to allocate against the message's budget and throws
// std::bad_alloc past it, before the block exists. Outside a message nothing is counted.
inline void take_for_read(std::size_t bytes) {
  MessageBudget* const budget = MessageBudgetScope::current();
  if (budget && !budget->take(bytes)) throw std::bad_alloc();
}

}  // namespace devlink::detail
