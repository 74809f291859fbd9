#pragma once
// OpenSSL functions are taken from the process by name, as the host loads libcrypto itself. A
// function that cannot be found yields null, and every caller tests it before the call: a
// process without libcrypto gets failures, not a crash. A function found once is kept.

#include <dlfcn.h>

#include <atomic>

namespace Velmorin::SkyPush::openssl {

template <typename Function>
Function bound(std::atomic<void*>& slot, const char* name) noexcept {
  void* function = slot.load(std::memory_order_acquire);
  if (function == nullptr) {
    function = dlsym(RTLD_DEFAULT, name);
    if (function != nullptr) slot.store(function, std::memory_order_release);
  }
  return reinterpret_cast<Function>(function);
}

}  // namespace Velmorin::SkyPush::openssl

// The named OpenSSL function as a typed pointer, or null when the process has none.
#define SKYPUSH_OPENSSL(name)                                                              \
  ([]() noexcept {                                                                         \
    static std::atomic<void*> slot{nullptr};                                               \
    return ::Velmorin::SkyPush::openssl::bound<decltype(&::name)>(slot, #name);            \
  }())
