#pragma once
// Keeps credentials on the host they were meant for when libcurl follows a redirect.

#include <string>

typedef void CURL;
struct curl_slist;

namespace skyrest::http {

struct RedirectGuard {
  CURL* handle;
  std::string host;         // host of the URL the exchange was asked for
  bool carriesCredentials;  // the header list holds a token, signature or authorisation field
};

RedirectGuard makeRedirectGuard(CURL* handle, std::string const& url, curl_slist const* headers);

// libcurl's pre-request callback (CURLOPT_PREREQFUNCTION, data: a RedirectGuard): refuses a
// request that would carry credentials to another host, before anything is sent.
int refuseCredentialsToOtherHosts(void* guard, char* primaryIp, char* localIp, int primaryPort,
                                  int localPort);

}  // namespace skyrest::http
