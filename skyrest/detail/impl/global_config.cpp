/*
 * Holds the settings from which request URLs are built and through which the host's callbacks are
 * reached. catUrl joins serviceBase and an endpoint's path, and isServiceUrl tests against the
 * same base, so both follow any change of prefix, domain or server.
 */
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/url_table.h>

#include <skyrest_build_settings.h>

template class Singleton<GlobalConfig>;

namespace {
std::string const defaultVersion = "V3.0.0";
}

GlobalConfig::GlobalConfig() : cnDomain(skyrest::build::cnDomain), globalDomain(skyrest::build::globalDomain) {}

void GlobalConfig::setLogPrint(LogSink sink) { logPrintCallback.store(sink, std::memory_order_release); }

void GlobalConfig::logPrint(int level, char const* text) const {
  // Loaded once into a local, so that a sink cleared by another thread between test and call
  // cannot lead to a null call.
  if (LogSink sink = logPrintCallback.load(std::memory_order_acquire)) sink(level, text);
}

bool GlobalConfig::hasLogPrint() const { return logPrintCallback.load(std::memory_order_acquire) != nullptr; }

void GlobalConfig::setDataLoad(DataLoad hook) { dataLoadCallback.store(hook, std::memory_order_release); }

void GlobalConfig::dataLoad(void** data, unsigned int* size) {
  if (DataLoad hook = dataLoadCallback.load(std::memory_order_acquire)) hook(data, size);
}

void GlobalConfig::setVersionHeader(char const* version) { versionHeader = version ? version : ""; }

std::string const& GlobalConfig::version() const { return versionHeader.empty() ? defaultVersion : versionHeader; }

bool GlobalConfig::isTestServer() const { return testServer; }

void GlobalConfig::setTestServer(bool test) { testServer = test; }

const char* GlobalConfig::basePrefix() const { return testServer ? "/p/t/craftdesk/api" : "/p/p/craftdesk/api"; }

void GlobalConfig::setDomain(std::string const& domain, bool cn) { (cn ? cnDomain : globalDomain) = domain; }

void GlobalConfig::setPrefix(std::string const& text) {
  prefix = text;
  if (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
}

void GlobalConfig::setDefaultDomain(bool cn) { isCn = cn; }

bool GlobalConfig::IsCn() const { return isCn; }

const char* GlobalConfig::country() const { return country_.c_str(); }

void GlobalConfig::setCountry(char const* text) {
  if (!text) return;
  country_ = text;
  // Overrides an earlier setDefaultDomain. The comparison is exact, so "cn" selects the global
  // domain.
  isCn = country_ == "CN";
}

std::string GlobalConfig::serviceBase() const {
  // A prefix replaces scheme, domain and base path together; the test server setting then has no
  // effect on URLs.
  if (!prefix.empty()) return prefix;
  std::string base = "https://";
  base += isCn ? cnDomain : globalDomain;
  base += basePrefix();
  return base;
}

std::string GlobalConfig::catUrl(unsigned int index) const {
  char const* path = urlPath(index);
  if (!path) return {};
  return serviceBase() + path;
}

bool GlobalConfig::isServiceUrl(std::string_view url) const {
  std::string const base = serviceBase();
  if (url.size() < base.size() || url.compare(0, base.size(), base) != 0) return false;
  return url.size() == base.size() || url[base.size()] == '/' || url[base.size()] == '?';
}
