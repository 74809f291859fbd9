#pragma once
// How many large replies the process holds in memory at once. A reply whose body reaches
// kLargeReplyFrom takes one of kLargeRepliesAtOnce places before more of it is read, and keeps
// it until its handler has returned; the others wait for a place with the transfer held (the
// server's bytes stay in the socket). The process's pools, whatever their size, so hold at most
// that many read budgets of large replies at once; smaller replies never wait.
//
// A wait ends without a place only when no reply has left its place for kLargeReplyStall: while
// the large replies go on, a reply waits as long as it takes, but one whose place is held by
// handlers that themselves wait (for the answer of another call, say) is refused, as a reply too
// large to keep, rather than waiting for ever.

namespace skyrest::http {

// True when a place was had; false when none came free within the stall time.
bool enterLargeReply();
// Gives back a place taken by enterLargeReply.
void leaveLargeReply();

}  // namespace skyrest::http
