#pragma once
// How many large replies the process holds in memory at once. A reply whose body reaches
// kLargeReplyFrom takes one of kLargeRepliesAtOnce places before more of it is read, and keeps
// it until its handler has returned; the others wait for a place with the transfer held (the
// server's bytes stay in the socket). The process's pools, whatever their size, so hold at most
// that many read budgets of large replies at once; smaller replies never wait.
//
// A wait ends without a place only when, for kLargeReplyStall, no large reply has left its place
// and none has received a byte: while the large replies go on, however slowly their bytes come,
// a reply waits as long as it takes, but one whose places are held by handlers that themselves
// wait (for the answer of another call, say) is refused, as a reply too large to keep, rather
// than waiting for ever.

namespace skyrest::http {

// True when a place was had; false when none came free within the stall time.
bool enterLargeReply();
// Gives back a place taken by enterLargeReply.
void leaveLargeReply();
// Tells the waiting replies that a reply holding a place still receives its body.
void largeReplyMoved() noexcept;

}  // namespace skyrest::http
