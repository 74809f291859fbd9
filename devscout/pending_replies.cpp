#include "pending_replies.h"

#include <utility>

void PendingReplies::push(ReplyDatagram datagram) {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.push_back(std::move(datagram));
}

std::optional<ReplyDatagram> PendingReplies::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.empty()) return std::nullopt;
  ReplyDatagram datagram = std::move(waiting_.front());
  waiting_.pop_front();
  ++reading_;
  ++taken_;
  return datagram;
}

void PendingReplies::read_done() {
  bool finished = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --reading_;
    finished = all_read();
  }
  // Only the end is waited for; a flood of replies need not wake the waiter for each one.
  if (finished) changed_.notify_all();
}

void PendingReplies::wait_all_read(std::function<void(ReplyDatagram const&)> const& read,
                                   std::chrono::milliseconds stall) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    std::uint64_t const taken_before = taken_;
    if (changed_.wait_for(lock, stall, [this] { return all_read(); })) return;
    // A waiting pool worker takes a datagram within microseconds; a whole stall without one
    // taken and none being read means the pool could make no worker for them.
    if (taken_ != taken_before || reading_ != 0 || waiting_.empty()) continue;
    ReplyDatagram const datagram = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    read(datagram);
    lock.lock();
  }
}
