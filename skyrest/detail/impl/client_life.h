#pragma once
// Whether a client may still receive replies, and how many are being delivered right now.
// Shared by the client and every reply function it queued, so a reply that runs after the
// client is gone finds out without touching it.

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

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  bool alive_ = true;
  int running_ = 0;
};

}  // namespace skyrest
