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

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// One part of a parsed URL, or nothing when libcurl has none.
bool partOf(CURLU* parsed, CURLUPart which, unsigned flags, std::string& text) {
  char* part = nullptr;
  if (curl_url_get(parsed, which, &part, flags) != CURLUE_OK || part == nullptr) return false;
  text = part;
  curl_free(part);
  return true;
}

}  // namespace

std::string originOf(char const* url) {
  std::string origin;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return origin;
  std::string scheme, host, port;
  // libcurl itself takes a URL without a scheme as http; the comparison must see it the same way.
  if (curl_url_set(parsed, CURLUPART_URL, url, CURLU_GUESS_SCHEME) == CURLUE_OK &&
      partOf(parsed, CURLUPART_SCHEME, 0, scheme) && partOf(parsed, CURLUPART_HOST, 0, host) &&
      partOf(parsed, CURLUPART_PORT, CURLU_DEFAULT_PORT, port))
    origin = lowerCase(scheme) + "://" + lowerCase(host) + ":" + port;
  curl_url_cleanup(parsed);
  return origin;
}

RedirectGuard makeRedirectGuard(CURL* handle, std::string const& url, curl_slist const* headers) {
  bool credentials = false;
  for (curl_slist const* item = headers; item != nullptr && !credentials; item = item->next)
    credentials = isCredentialLine(item->data);
  return {handle, credentials ? originOf(url.c_str()) : std::string(), credentials};
}

int refuseCredentialsToOtherOrigins(void* data, char*, char*, int, int) {
  auto const* guard = static_cast<RedirectGuard const*>(data);
  if (!guard->carriesCredentials) return CURL_PREREQFUNC_OK;
  char* effective = nullptr;
  // libcurl moves the effective URL to the redirect target before it sends the next request.
  if (curl_easy_getinfo(guard->handle, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK ||
      effective == nullptr)
    return CURL_PREREQFUNC_ABORT;
  std::string const origin = originOf(effective);
  return !origin.empty() && origin == guard->origin ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

}  // namespace skyrest::http
