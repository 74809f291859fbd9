#pragma once
// Keeps credentials with the origin they were meant for when libcurl follows a redirect.

#include <string>

typedef void CURL;
struct curl_slist;

namespace skyrest::http {

struct RedirectGuard {
  CURL* handle;
  std::string origin;       // origin of the URL the exchange was asked for
  bool carriesCredentials;  // the header list holds a token, signature or authorisation field
};

RedirectGuard makeRedirectGuard(CURL* handle, std::string const& url, curl_slist const* headers);

// A URL's scheme, host and port as one text ("https://localhost:443"): letter case does not
// count, a port left out is the scheme's own, and a URL without a scheme is taken as libcurl
// takes it. Empty when libcurl cannot read the URL.
std::string originOf(char const* url);

// libcurl's pre-request callback (CURLOPT_PREREQFUNCTION, data: a RedirectGuard): refuses a
// request that would carry credentials to another origin (another scheme, host or port), before
// anything is sent.
int refuseCredentialsToOtherOrigins(void* guard, char* primaryIp, char* localIp, int primaryPort,
                                    int localPort);

}  // namespace skyrest::http
