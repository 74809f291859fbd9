// The host's side of the transfer handle: its requests and the holds that keep it alive.
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/http/ctrl.h>
#include <skyrest/transfer/ctrl_impl.h>
#include <skyrest/transfer/ctrl_shelf.h>

#include <utility>

Ctrl::Ctrl(CloudClient* client)
    : impl_(new CtrlImpl(client)), shelf_(client != nullptr ? client->ctrlShelf() : nullptr) {}

Ctrl::~Ctrl() { delete impl_; }

bool Ctrl::stop() {
  impl_->requestStop();
  return true;
}

// False until Upload or Download has begun; after that the request waits for the next progress
// call, and a newer one replaces it.
bool Ctrl::pause() { return impl_->requestState(HttpClient::PAUSE); }

bool Ctrl::resume() { return impl_->requestState(HttpClient::RESUME); }

void Ctrl::release() {
  // Only the first call gives up the host's hold; a repeat must not take away a hold that other
  // code still has.
  if (hostReleased_.exchange(true)) return;
  drop();
}

bool Ctrl::SetUploadInfo(char const* name, char const* localPath, unsigned int requestID, int timeoutMs) {
  if (name == nullptr || localPath == nullptr) return false;
  impl_->name = name;
  impl_->localPath = localPath;
  impl_->requestID = static_cast<std::int32_t>(requestID);
  impl_->timeoutMs = timeoutMs;
  return true;
}

Ctrl::CtrlImpl* Ctrl::impl() { return impl_; }

void Ctrl::hold() { impl_->holders.fetch_add(1, std::memory_order_relaxed); }

void Ctrl::drop() {
  // fetch_sub returns the count before the subtraction: 2 means another holder remains, 1 that
  // this was the last.
  if (impl_->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  delete std::exchange(impl_, nullptr);
  // Moved to a local first: once kept, this object may be deleted by a closing shelf, so no member
  // is touched afterwards.
  std::shared_ptr<skyrest::http::CtrlShelf> const shelf = std::move(shelf_);
  if (!shelf || !shelf->keep(this)) delete this;
}
