#pragma once
// Whether a client may still receive replies, how many are being delivered right now, and how
// many requests are being composed and queued. Shared by the client, every reply function it
// queued and every send under way, so none of them touches a client that is gone.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace skyrest {

class ClientLife {
 public:
  // False once the client is retired; otherwise the caller delivers and then calls leave().
  bool enter();
  void leave();
  // Refuses later deliveries and waits for the running ones and the sends under way (other
  // than the calling thread's own: a pool may run a job, and so a handler, inside the queueing
  // of a send).
  void retire();
  // Whether the calling thread is delivering one of this client's replies right now.
  bool deliveringHere() const;
  // Whether retire() has returned: the client is going or gone. Only a delivery of the thread
  // that released the client from inside it can still run then; it must leave the client alone.
  bool released() const { return released_.load(std::memory_order_acquire); }

 private:
  friend class SendUnderWay;
  int sendsHere() const;

  std::mutex mutex_;
  std::condition_variable idle_;
  bool alive_ = true;
  int running_ = 0;
  std::atomic<bool> released_{false};
  // Counted without the mutex, so that sends of several threads never wait for each other; a send
  // that ends while the client is retiring wakes the retiring thread under the mutex.
  std::atomic<int> sending_{0};
  std::atomic<bool> retiring_{false};
};

// A request being composed and queued on this thread without the client's lock: the client's
// retire() waits for it, so the client and its pool stay until the request is queued. Made
// while the client's lock is held (retire's caller takes that lock first). The caller keeps the
// life for longer than this (the send's pending reply holds it), so its end touches nothing of a
// client released meanwhile; it takes no reference of its own, which every thread's sends would
// count on one shared counter.
class SendUnderWay {
 public:
  explicit SendUnderWay(ClientLife& life);
  ~SendUnderWay();
  SendUnderWay(SendUnderWay const&) = delete;
  SendUnderWay& operator=(SendUnderWay const&) = delete;

 private:
  friend class ClientLife;
  ClientLife& life_;
  SendUnderWay* outer_;  // the send under way on this thread around this one, if any
};

}  // namespace skyrest
