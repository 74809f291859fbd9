#include <skyrest/http/process_settings.h>

#include <atomic>
#include <mutex>

namespace skyrest::http {
namespace {

std::mutex proxyMutex;
std::string proxyText;
// Whether proxyText may be non-empty: most processes never set a proxy, and every request
// asks, from whichever threads send at once; they then share no lock.
std::atomic<bool> proxyGiven{false};
std::atomic<HttpClient::DebugCallback> debugCallback{nullptr};

}  // namespace

std::string currentProxy() {
  if (!proxyGiven.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(proxyMutex);
  return proxyText;
}

HttpClient::DebugCallback currentDebugCallback() { return debugCallback.load(); }

}  // namespace skyrest::http

bool HttpClient::setProxy(char const* proxy) {
  std::lock_guard lock(skyrest::http::proxyMutex);
  skyrest::http::proxyText = proxy ? proxy : "";
  // Once given, always asked under the lock: a later clearing is read like any change.
  skyrest::http::proxyGiven.store(true, std::memory_order_release);
  return true;
}

bool HttpClient::SetVerbose(DebugCallback callback) {
  skyrest::http::debugCallback.store(callback);
  return callback != nullptr;
}
