#include <skyrest/detail/impl/client_life.h>

namespace skyrest {
namespace {
// Deliveries running on this thread, per life: a client released from inside its own event
// handler must not wait for itself.
thread_local ClientLife const* deliveringLife = nullptr;
thread_local int deliveringDepth = 0;
// The innermost send under way on this thread; each links to the one around it.
thread_local SendUnderWay* innermostSend = nullptr;
}  // namespace

bool ClientLife::enter() {
  std::lock_guard lock(mutex_);
  if (!alive_) return false;
  ++running_;
  if (deliveringLife == this) {
    ++deliveringDepth;
  } else if (deliveringLife == nullptr) {
    deliveringLife = this;
    deliveringDepth = 1;
  }
  return true;
}

void ClientLife::leave() {
  std::lock_guard lock(mutex_);
  --running_;
  if (deliveringLife == this && --deliveringDepth == 0) deliveringLife = nullptr;
  idle_.notify_all();
}

void ClientLife::retire() {
  std::unique_lock lock(mutex_);
  alive_ = false;
  // Before the count is read: a send that ends after the read sees the flag and wakes us.
  retiring_.store(true);
  int const own = deliveringLife == this ? deliveringDepth : 0;
  int const ownSends = sendsHere();
  idle_.wait(lock, [&] { return running_ <= own && sending_.load() <= ownSends; });
  released_.store(true, std::memory_order_release);
}

bool ClientLife::deliveringHere() const { return deliveringLife == this; }

int ClientLife::sendsHere() const {
  int count = 0;
  for (SendUnderWay const* send = innermostSend; send != nullptr; send = send->outer_)
    if (&send->life_ == this) ++count;
  return count;
}

SendUnderWay::SendUnderWay(ClientLife& life) : life_(life), outer_(innermostSend) {
  life_.sending_.fetch_add(1);
  innermostSend = this;
}

SendUnderWay::~SendUnderWay() {
  innermostSend = outer_;
  ClientLife& life = life_;
  life.sending_.fetch_sub(1);
  if (life.retiring_.load()) {
    std::lock_guard lock(life.mutex_);
    life.idle_.notify_all();
  }
}

}  // namespace skyrest
