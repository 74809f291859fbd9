#pragma once
// The reply datagrams of one search between the thread that receives them and the workers that
// read them, and how many are being read, so that the end of the search waits for exactly
// those and not for the workers to go idle.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

struct ReplyDatagram {
  std::string text;
  unsigned sender;  // network byte order
};

class PendingReplies {
 public:
  void push(ReplyDatagram datagram);
  // Takes the oldest waiting datagram for reading; the taker calls read_done() once it has
  // been read, whether or not that succeeded.
  std::optional<ReplyDatagram> take();
  void read_done();
  // Returns once every datagram pushed so far has been taken and read. No worker may be left:
  // a datagram nobody takes while nothing is being read for `stall` is read here with `read`.
  void wait_all_read(std::function<void(ReplyDatagram const&)> const& read,
                     std::chrono::milliseconds stall = std::chrono::milliseconds(150));

 private:
  bool all_read() const { return waiting_.empty() && reading_ == 0; }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ReplyDatagram> waiting_;
  int reading_ = 0;
  std::uint64_t taken_ = 0;
};
