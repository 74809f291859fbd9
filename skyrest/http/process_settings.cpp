#include <skyrest/http/process_settings.h>

#include <atomic>
#include <mutex>

namespace skyrest::http {
namespace {

std::mutex proxyMutex;
std::string proxyText;
std::atomic<HttpClient::DebugCallback> debugCallback{nullptr};

}  // namespace

std::string currentProxy() {
  std::lock_guard lock(proxyMutex);
  return proxyText;
}

HttpClient::DebugCallback currentDebugCallback() { return debugCallback.load(); }

}  // namespace skyrest::http

bool HttpClient::setProxy(char const* proxy) {
  std::lock_guard lock(skyrest::http::proxyMutex);
  skyrest::http::proxyText = proxy ? proxy : "";
  return true;
}

bool HttpClient::SetVerbose(DebugCallback callback) {
  skyrest::http::debugCallback.store(callback);
  return callback != nullptr;
}
