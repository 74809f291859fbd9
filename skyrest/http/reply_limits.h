#pragma once
// What one reply kept in memory may cost the host: its bytes, and what reading it builds.

#include <chrono>
#include <cstddef>

namespace skyrest::http {

// The largest reply body kept in memory is one byte below this: well above the largest page of
// a list or profile the service sends (lists come in pages the caller sizes), far below what
// would hurt the host when every worker of a pool is answered at once. Bodies meant to be large
// go to an output stream.
inline constexpr std::size_t kInMemoryReplyCap = std::size_t{16} << 20;

// What the read of one reply may hold at once: its body, the parsed value and the records with
// their texts and arrays. Bytes bound what arrives, not what it becomes (a list of `0` elements
// is one full record per two bytes, a compressed body a thousand times its wire size); a reply
// whose read would pass this is refused as one that passed the cap. A realistic page at the cap
// stays well within it; the rest of the 128 MiB a reply may cost is left for what the read does
// not count (the transfer's buffers, the log).
inline constexpr std::size_t kReplyReadBudget = std::size_t{112} << 20;

// A reply whose body reaches this many bytes is a large one: it takes one of the process's
// kLargeRepliesAtOnce places before more of it is read (large_replies.h). Smaller replies never
// wait for one; each is bounded by its own read budget.
inline constexpr std::size_t kLargeReplyFrom = std::size_t{1} << 20;
// Three read budgets of large replies at once, plus what the replies waiting for a place hold
// (a MiB each), stay well within 512 MiB whatever the size of the pools.
inline constexpr int kLargeRepliesAtOnce = 3;
// A reply waiting for a place is refused as too large once no large reply has given its place
// back or received a byte for this long: the places are then held by handlers that wait
// themselves.
inline constexpr std::chrono::milliseconds kLargeReplyStall{5000};

// The status a request job answers with when the body reached the cap, or its read the budget:
// libcurl's code for a file over its maximum size, whose text the error event carries.
inline constexpr int kReplyTooLarge = 63;

}  // namespace skyrest::http
