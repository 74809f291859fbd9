#include <skyrest/http/redirect_guard.h>

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace skyrest::http {
namespace {

// Fields that identify or authorise the user; a redirect must not hand them to a stranger.
constexpr std::array<char const*, 4> credentialFields{"XX-Token", "XX-Signature", "Authorization",
                                                      "Cookie"};

bool isCredentialLine(char const* line) {
  char const* colon = std::strchr(line, ':');
  size_t const nameLength = colon ? static_cast<size_t>(colon - line) : std::strlen(line);
  return std::any_of(credentialFields.begin(), credentialFields.end(), [&](char const* field) {
    return std::strlen(field) == nameLength && strncasecmp(line, field, nameLength) == 0;
  });
}

std::string hostOf(char const* url) {
  std::string host;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return host;
  char* part = nullptr;
  // libcurl itself takes a URL without a scheme as http; the comparison must see it the same way.
  if (curl_url_set(parsed, CURLUPART_URL, url, CURLU_GUESS_SCHEME) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
    curl_free(part);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  curl_url_cleanup(parsed);
  return host;
}

}  // namespace

RedirectGuard makeRedirectGuard(CURL* handle, std::string const& url, curl_slist const* headers) {
  bool credentials = false;
  for (curl_slist const* item = headers; item != nullptr && !credentials; item = item->next)
    credentials = isCredentialLine(item->data);
  return {handle, credentials ? hostOf(url.c_str()) : std::string(), credentials};
}

int refuseCredentialsToOtherHosts(void* data, char*, char*, int, int) {
  auto const* guard = static_cast<RedirectGuard const*>(data);
  if (!guard->carriesCredentials) return CURL_PREREQFUNC_OK;
  char* effective = nullptr;
  // libcurl moves the effective URL to the redirect target before it sends the next request.
  if (curl_easy_getinfo(guard->handle, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK ||
      effective == nullptr)
    return CURL_PREREQFUNC_ABORT;
  return hostOf(effective) == guard->host ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

}  // namespace skyrest::http
