// The progress functions of a transfer: the host's stop and pause requests, the progress
// report, and the rule that ends a transfer whose byte count stands still or barely moves.
#include <skyrest/detail/impl/client_life.h>
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/event_handler.h>
#include <skyrest/transfer/ctrl_impl.h>
#include <skyrest/detail/records/storage.h>

namespace {
constexpr std::int32_t kStalled = 6;
constexpr int kDownload = 1;
constexpr int kUpload = 2;
}  // namespace

Ctrl::CtrlImpl::CtrlImpl(CloudClient* owner)
    : client(owner), lastGrowth(Clock::now()), life(owner != nullptr ? owner->life() : nullptr) {}

// A release from another thread waits until the transfer has ended; only one made inside the
// transfer's own report, on this thread, can come before: the client has gone already then.
CloudClient* Ctrl::CtrlImpl::reportTo() const { return life && !life->released() ? client : nullptr; }

void Ctrl::CtrlImpl::requestStop() { stop.store(1); }

bool Ctrl::CtrlImpl::requestState(HttpClient::State state) {
  if (!setUp.load()) return false;
  pendingState.store(static_cast<int>(state));
  return true;
}

void Ctrl::CtrlImpl::begin() {
  lastGrowth = Clock::now();
  maxCount = 0;
  forcedStatus = 0;
  setUp.store(true);
}

int Ctrl::CtrlImpl::ucall(HttpClient::progress const& progress) { return onProgress(kUpload, progress); }

int Ctrl::CtrlImpl::dcall(HttpClient::progress const& progress) { return onProgress(kDownload, progress); }

int Ctrl::CtrlImpl::onProgress(int type, HttpClient::progress const& progress) {
  if (std::int32_t const stopping = stop.load()) return stopping;
  // libcurl allows pausing and unpausing from inside its progress callback, and only there may
  // another thread's request touch the handle safely.
  if (int const state = pendingState.exchange(0)) http.SetState(static_cast<HttpClient::State>(state));

  ProgressResponse const report{type,           requestID,       progress.dltotal, progress.dlnow,
                                progress.ultotal, progress.ulnow, progress.eta,     progress.speed};
  if (CloudClient* const owner = reportTo()) {
    if (EventHandler* host = owner->handler()) host->event(&report);
  }

  auto const count = static_cast<std::uint64_t>(type == kUpload ? progress.ulnow : progress.dlnow);
  auto const total = static_cast<std::uint64_t>(type == kUpload ? progress.ultotal : progress.dltotal);
  Clock::time_point const now = Clock::now();
  // Moving on by kStallBytes is growth; so is reaching the end of a smaller remainder.
  bool const completes = total > 0 && count >= total && count > maxCount;
  if (count >= maxCount + kStallBytes || completes) {
    maxCount = count;
    lastGrowth = now;
    return stop.load();
  }
  if (now - lastGrowth > stallLimit) {
    stop.store(1);
    forcedStatus = kStalled;
    return 1;
  }
  return stop.load();
}
