#pragma once
// Process-wide settings of libskyrest: server selection, country, time limit, version header
// and the host's callbacks. Set up from one thread before requests are sent.

#include <skyrest/detail/impl/singleton.h>
#include <skyrest/detail/impl/url_index.h>
#include <skyrest/export.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

class SKYREST_API GlobalConfig {
 public:
  using LogSink = void (*)(int level, char const* text);
  using DataLoad = void (*)(void** data, unsigned int* size);

  enum Option : std::uint32_t {
    kTrace = 1,
    kTraceText = 2,
    kTestServer = 4,
    kNoCompression = 8,
  };

  GlobalConfig();

  void setLogPrint(LogSink sink);
  void logPrint(int level, char const* text) const;
  bool hasLogPrint() const;
  void setDataLoad(DataLoad hook);
  void dataLoad(void** data, unsigned int* size);
  // A null text counts as the empty text (the default version).
  void setVersionHeader(char const* version);
  // The text sent as "XX-Version" and signed.
  std::string const& version() const;
  bool isTestServer() const;
  void setTestServer(bool test);
  const char* basePrefix() const;
  void setDomain(std::string const& domain, bool cn);
  void setPrefix(std::string const& prefix);
  void setDefaultDomain(bool cn);
  bool IsCn() const;
  const char* country() const;
  // A null text is ignored.
  void setCountry(char const* country);
  // The request URL of an endpoint; empty for a number outside the table.
  std::string catUrl(unsigned int index) const;
  // Whether url lies below the configured service base (the prefix, or scheme, domain and base
  // path): only such requests may carry the token.
  bool isServiceUrl(std::string_view url) const;

  std::atomic<std::uint32_t> options{0};
  std::atomic<std::int64_t> timeout{0};

 private:
  std::string serviceBase() const;

  std::string versionHeader;
  std::atomic<LogSink> logPrintCallback{nullptr};
  bool testServer = false;
  std::string cnDomain;
  std::string globalDomain;
  bool isCn = true;
  std::string prefix;
  std::string country_ = "CN";
  std::atomic<DataLoad> dataLoadCallback{nullptr};
};

extern template class Singleton<GlobalConfig>;

inline GlobalConfig* globalConfig() { return Singleton<GlobalConfig>::instance(); }
