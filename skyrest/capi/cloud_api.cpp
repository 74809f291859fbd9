/*
 * Puts a C-linkage surface over the library's C++ objects. The configuration calls forward to the
 * object globalConfig() returns and take no client, so a setting is shared and not tied to one
 * client. The factories hand new pools, clients and headers to the host. Where a catch block
 * stands, a failure becomes null or a setting left unreported, because exceptions must not unwind
 * into a C caller.
 */
#include <skyrest/cloud_api.h>
#include <skyrest/detail/impl/base_task_pool.h>
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/header.h>
#include <skyrest/detail/impl/log.h>

#include <tracekit/logger.h>

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include <skyrest_build_settings.h>

namespace {

// QR-code pictures by region (0 rest of the world, 1 China) and platform (iOS, Android).
std::string const qrCodeUrls[4] = {
    std::string("https://") + skyrest::build::qrHostGlobal + "/application/ios.png",
    std::string("https://") + skyrest::build::qrHostGlobal + "/application/android.png",
    std::string("https://") + skyrest::build::qrHostCn + "/picture/ios.png",
    std::string("https://") + skyrest::build::qrHostCn + "/picture/android.png",
};

}  // namespace

extern "C" {

int cloud_setupApi(void (*logPrint)(int level, const char* text), unsigned int options) {
  velmorin::logger::register_logger(skyrest::log::kLogger, true);
  GlobalConfig* const config = globalConfig();
  // Options 5 (1 + 4) selects the test server; a value without bit 4 deselects it, even after
  // cloud_enableTestServer(true).
  config->setTestServer((options & GlobalConfig::kTestServer) != 0);
  config->setLogPrint(logPrint);
  config->options.store(options, std::memory_order_relaxed);
  return 0;
}

// Only detaches the log callback; clients and pools stay the host's to release.
void cloud_shutdownApi() { globalConfig()->setLogPrint(nullptr); }

ITaskPool* cloud_newPool(int threads) { return new (std::nothrow) BaseTaskPool(threads); }

ICloudClient* cloud_newCloudClient(EventHandler* handler, ITaskPool* pool) {
  if (!handler) return nullptr;
  try {
    if (pool) return new CloudClient(handler, pool, false);
    // The unique_ptr frees the pool if the client's constructor throws. Once the client exists,
    // built with true to own its pool, release() must follow or the pool would be freed twice.
    auto own = std::make_unique<BaseTaskPool>(static_cast<int>(std::thread::hardware_concurrency()));
    auto* client = new CloudClient(handler, own.get(), true);
    own.release();
    return client;
  } catch (...) {
    return nullptr;
  }
}

IHeader* cloud_newHeader() { return new (std::nothrow) Header; }

bool cloud_isTestServer() { return globalConfig()->isTestServer(); }

void cloud_enableTestServer(bool enable) { globalConfig()->setTestServer(enable); }

void cloud_setCNServer(bool cn) { globalConfig()->setDefaultDomain(cn); }

const char* cloud_currentCountry() { return globalConfig()->country(); }

void cloud_setCurrentCountry(const char* country) { globalConfig()->setCountry(country); }

long cloud_timeout() { return static_cast<long>(globalConfig()->timeout.load(std::memory_order_relaxed)); }

void cloud_setTimeout(long milliseconds) { globalConfig()->timeout.store(milliseconds, std::memory_order_relaxed); }

void cloud_setDataLoad(void (*dataLoad)(void** data, unsigned int* size)) { globalConfig()->setDataLoad(dataLoad); }

void cloud_setVersionHeader(const char* version) { globalConfig()->setVersionHeader(version); }

void cloud_setPrefix(const char* prefix) {
  try {
    globalConfig()->setPrefix(prefix ? prefix : "");
  } catch (...) {
  }
}

void cloud_setDomain(const char* cnDomain, const char* globalDomain) {
  try {
    // Each domain is tested separately, so the host can change one and pass null for the other.
    if (cnDomain && *cnDomain) globalConfig()->setDomain(cnDomain, true);
    if (globalDomain && *globalDomain) globalConfig()->setDomain(globalDomain, false);
  } catch (...) {
  }
}

const char* cloud_QRCodeUrl(unsigned char region, bool android) {
  if (region > 1) return nullptr;
  // Region 1 with android gives 1 * 2 + 1 = 3, the last entry; the check above keeps the index
  // within 0 to 3.
  return qrCodeUrls[region * 2 + (android ? 1 : 0)].c_str();
}

char* cloud_imageScale(const char* url, int width, int height) {
  // A null address yields an allocated empty text, freed like any other result; null is left to
  // mean failure.
  if (!url) return strdup("");
  try {
    std::string const text = fmt::format("{}?imageMogr2/thumbnail/{}x{}", url, width, height);
    return strdup(text.c_str());
  } catch (...) {
    return nullptr;
  }
}

// Matches the malloc-based strdup above, so objects made with new must not come here; null is
// harmless.
void cloud_freeMemory(const void* block) { std::free(const_cast<void*>(block)); }

}  // extern "C"
