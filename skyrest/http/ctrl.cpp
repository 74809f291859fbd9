// The host's side of the transfer handle: its requests and the holds that keep it alive.
#include <skyrest/http/ctrl.h>
#include <skyrest/http/ctrl_impl.h>

Ctrl::Ctrl(CloudClient* client) : impl_(new CtrlImpl(client)) {}

Ctrl::~Ctrl() { delete impl_; }

bool Ctrl::stop() {
  impl_->requestStop();
  return true;
}

bool Ctrl::pause() { return impl_->requestState(HttpClient::PAUSE); }

bool Ctrl::resume() { return impl_->requestState(HttpClient::RESUME); }

void Ctrl::release() {
  if (impl_->hostReleased.exchange(true)) return;
  drop();
}

bool Ctrl::SetUploadInfo(char const* name, char const* localPath, unsigned int requestID, int timeoutMs) {
  // Both pointers are checked before the first assignment, so a refusal leaves earlier values
  // intact.
  if (name == nullptr || localPath == nullptr) return false;
  impl_->name = name;
  impl_->localPath = localPath;
  impl_->requestID = static_cast<std::int32_t>(requestID);
  impl_->timeoutMs = timeoutMs;
  return true;
}

Ctrl::CtrlImpl* Ctrl::impl() { return impl_; }

// Relaxed order is enough: the caller must already be covered by a hold, and the increment
// publishes no data.
void Ctrl::hold() { impl_->holders.fetch_add(1, std::memory_order_relaxed); }

void Ctrl::drop() {
  // fetch_sub returns the count before the subtraction, so reading 1 means this was the last hold.
  // Acquire-release makes the other holders' writes visible before the delete.
  if (impl_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}
