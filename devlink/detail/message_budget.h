#pragma once
// What decoding one message may cost the host's memory: the parser's buffers, the parsed
// document, the records and their texts, counted as they are built, before each block is made.
// The count is generous where the exact figure would depend on the allocator (a vector's or a
// buffer's outgrown blocks stay counted), so what is counted bounds the peak a message adds.

#include <reflection/read_budget.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace devlink::detail {

// Counted bytes one message may take; with malloc's own slack the peak a message adds to the
// process stays below 64 MiB. A printer's report of 1 MiB takes about a sixth of it.
inline constexpr std::size_t kMessageBudget = 48u << 20;

using vl::json::detail::heap_block;

// A block of count elements of element_size bytes each; an overflowing product passes any budget.
constexpr std::size_t array_block(std::uint64_t count, std::size_t element_size) {
  if (element_size != 0 && count > std::numeric_limits<std::size_t>::max() / 2 / element_size)
    return std::numeric_limits<std::size_t>::max();
  return heap_block(static_cast<std::size_t>(count) * element_size);
}

// The heap block of a std::string of size characters: none while they fit its own room.
constexpr std::size_t text_block(std::size_t size) { return size > 15 ? heap_block(size + 1) : 0; }

// The router opens one vl::json::read_budget of kMessageBudget for the whole message; the record
// reader below it counts into the budget open on its thread (vl::json::detail::charge, which
// throws a bad_alloc past it, before the block exists). Outside a message nothing is counted.
using vl::json::detail::charge;

}  // namespace devlink::detail
