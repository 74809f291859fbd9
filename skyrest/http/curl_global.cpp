// libcurl's global state is set up once, when the library is loaded, and torn down at process
// exit: no host call comes before it, and every exchange may assume it.
#include <curl/curl.h>

#include <cstdlib>

namespace {

struct curl_global {
  curl_global() {
    if (curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK) std::atexit(&curl_global_cleanup);
  }
};

curl_global const init;

}  // namespace
