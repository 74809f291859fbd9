#include <skyrest/detail/impl/client_life.h>

namespace skyrest {
namespace {
// Deliveries running on this thread, per life: a client released from inside its own event
// handler must not wait for itself.
thread_local ClientLife const* deliveringLife = nullptr;
thread_local int deliveringDepth = 0;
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
  int const own = deliveringLife == this ? deliveringDepth : 0;
  idle_.wait(lock, [&] { return running_ <= own; });
  released_.store(true, std::memory_order_release);
}

bool ClientLife::deliveringHere() const { return deliveringLife == this; }

}  // namespace skyrest
