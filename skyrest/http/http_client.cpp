// Handle set-up and the options of one exchange.
#include <skyrest/http/http_client.h>
#include <skyrest/http/process_settings.h>
#include <skyrest/http/trust_store.h>

#include <curl/curl.h>

#include <algorithm>

namespace {

// Debian's libcurl names both a CA file and a CA directory with the same authorities. Loading
// the file costs some 40 ms of CPU on every new connection (libcurl's CA cache is off when a
// directory is named), while the directory is consulted lazily, one issuer at a time. Where
// libcurl has a directory, the file is left out; where it has none, nothing changes.
bool systemCaDirectoryKnown() {
  static bool const known = [] {
    curl_version_info_data const* info = curl_version_info(CURLVERSION_NOW);
    return info != nullptr && info->capath != nullptr && info->capath[0] != '\0';
  }();
  return known;
}

// Every exchange ends within a bounded time however dead or slow the peer: the connection
// (TLS included) must be made within this limit, and an exchange that moves fewer than
// kLowSpeedBytes a second for kLowSpeedSeconds (a silent server, or one that sends a byte now
// and then) ends with libcurl's code 28. A host's own time limit applies as well.
constexpr long kConnectLimitMs = 30000;
constexpr long kLowSpeedBytes = 100;
constexpr long kLowSpeedSeconds = 30;

bool safeHeaderText(std::string const& text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

}  // namespace

HttpClient::HttpClient() : compression(true), countedBody(0), handle(nullptr), headers(nullptr), verify(1) {}

HttpClient::~HttpClient() { Cleanup(); }

void HttpClient::Cleanup() {
  if (headers != nullptr) {
    curl_slist_free_all(headers);
    headers = nullptr;
  }
  if (handle != nullptr) {
    curl_easy_cleanup(handle);
    handle = nullptr;
  }
}

bool HttpClient::SetUrl(std::string const& newUrl, long timeout) {
  Cleanup();
  handle = curl_easy_init();
  if (handle == nullptr) return false;
  // From the start, not only for the exchange: without it libcurl also changes the process's
  // SIGPIPE disposition around the handle's clean-up, two system calls under a process-wide
  // kernel lock for every request, which host threads sending at once queue on.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  if (timeout != 0) curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, kConnectLimitMs);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, static_cast<long>(verify));
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  // The limit newer libcurl applies by default; this one has none, and a server that redirects
  // to itself would hold the exchange until its time limit, or for ever without one.
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 30L);
  // Nothing but HTTP is spoken, and a redirect never leaves TLS.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  std::string const proxy = skyrest::http::currentProxy();
  if (!proxy.empty()) curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str());
  if (systemCaDirectoryKnown()) curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &SetSSLCtx);
  curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
  url = newUrl;
  return true;
}

bool HttpClient::SetMethod(Method method) {
  CURLcode code;
  switch (method) {
    case POST:
      code = curl_easy_setopt(handle, CURLOPT_POST, 1L);
      break;
    case GET:
      code = curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
      break;
    case PUT:
      code = curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
    case DELETE:
      code = curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    case HEAD:
      curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
      code = curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "HEAD");
      break;
    default:
      return false;
  }
  return code == CURLE_OK;
}

bool HttpClient::SetQuery(std::string const& query) {
  url += url.find('?') == std::string::npos ? '?' : '&';
  url += query;
  return true;
}

bool HttpClient::SetHeader(HeaderMap const& fields) {
  // A CR or LF would let a value start header lines of its own; a NUL would cut the line.
  for (auto const& [name, value] : fields)
    if (!safeHeaderText(name) || !safeHeaderText(value)) return false;
  for (auto const& [name, value] : fields) {
    std::string const line = value.empty() ? name + ":" : name + ":" + value;
    curl_slist* extended = curl_slist_append(headers, line.c_str());
    if (extended == nullptr) return false;
    headers = extended;
  }
  return true;
}

bool HttpClient::SetState(State state) {
  switch (state) {
    case RESUME:
      return curl_easy_pause(handle, CURLPAUSE_CONT) == CURLE_OK;
    case PAUSE:
      return curl_easy_pause(handle, CURLPAUSE_ALL) == CURLE_OK;
  }
  return false;
}

void HttpClient::DisableCompressions() { compression = false; }

void HttpClient::DisableVERIFY(bool disable) { verify = disable ? 0 : 1; }

char const* HttpClient::MethodName(Method method) {
  static char const* const names[] = {"", "POST", "GET", "PUT", "DELETE", "HEAD"};
  int const index = static_cast<int>(method);
  if (index < 0 || index > 5) return "";
  return names[index];
}
