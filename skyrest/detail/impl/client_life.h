#pragma once
// Whether a client may still receive replies, and how many are being delivered right now.
// Shared by the client and every reply function it queued, so a reply that runs after the
// client is gone finds out without touching it.

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace skyrest {

class ClientLife {
 public:
  // False once the client is retired; otherwise the caller delivers and then calls leave().
  bool enter();
  void leave();
  // Refuses later deliveries and waits for the running ones (other than the caller's own).
  void retire();
  // Whether the calling thread is delivering one of this client's replies right now.
  bool deliveringHere() const;
  // Whether retire() has returned: the client is going or gone. Only a delivery of the thread
  // that released the client from inside it can still run then; it must leave the client alone.
  bool released() const { return released_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  bool alive_ = true;
  int running_ = 0;
  std::atomic<bool> released_{false};
};

}  // namespace skyrest
