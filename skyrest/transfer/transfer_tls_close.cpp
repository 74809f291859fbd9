#include <skyrest/transfer/transfer_tls_close.h>

#include <skyrest/http/trust_store.h>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <string.h>
#include <strings.h>

#include <atomic>
#include <new>

namespace skyrest::http {

struct TlsCloseWatch::Seen {
  std::atomic<bool> closeNotify{false};  // of the last connection made
};

namespace {

using SeenHold = std::shared_ptr<TlsCloseWatch::Seen>;

// libcurl gives every connection an SSL context of its own and frees it with the connection,
// which may outlive the exchange (and the watch): the context holds what it reports to.
void dropHold(void*, void* held, CRYPTO_EX_DATA*, int, long, void*) { delete static_cast<SeenHold*>(held); }

int holdIndex() {
  static int const index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, &dropHold);
  return index;
}

void onTlsInfo(SSL const* ssl, int where, int alert) {
  if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (alert & 0xff) != SSL_AD_CLOSE_NOTIFY) return;
  if (auto* held = static_cast<SeenHold*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), holdIndex())))
    (*held)->closeNotify = true;
}

// The usual hook, and the alerts of the new connection reported to the watch; a new connection
// starts without one.
int watchingSslCtx(void* curl, void* sslCtx, void* user) {
  int const added = SetSSLCtx(curl, sslCtx, nullptr);
  if (added != CURLE_OK) return added;
  auto const& seen = *static_cast<SeenHold const*>(user);
  seen->closeNotify = false;
  auto* ctx = static_cast<SSL_CTX*>(sslCtx);
  auto* held = new (std::nothrow) SeenHold(seen);
  if (held == nullptr) return CURLE_OUT_OF_MEMORY;
  if (holdIndex() < 0 || SSL_CTX_set_ex_data(ctx, holdIndex(), held) != 1) {
    delete held;
    return CURLE_OUT_OF_MEMORY;
  }
  SSL_CTX_set_info_callback(ctx, &onTlsInfo);
  return CURLE_OK;
}

}  // namespace

TlsCloseWatch::TlsCloseWatch(CURL* handle, void* restore)
    : handle_(handle), restore_(restore), seen_(std::make_shared<Seen>()) {
  curl_easy_setopt(handle_, CURLOPT_SSL_CTX_FUNCTION, &watchingSslCtx);
  curl_easy_setopt(handle_, CURLOPT_SSL_CTX_DATA, &seen_);
}

TlsCloseWatch::~TlsCloseWatch() {
  curl_easy_setopt(handle_, CURLOPT_SSL_CTX_FUNCTION, &SetSSLCtx);
  curl_easy_setopt(handle_, CURLOPT_SSL_CTX_DATA, restore_);
}

bool TlsCloseWatch::cutBody() const {
  char const* scheme = nullptr;
  if (curl_easy_getinfo(handle_, CURLINFO_SCHEME, &scheme) != CURLE_OK || scheme == nullptr ||
      strcasecmp(scheme, "https") != 0)
    return false;
  curl_off_t length = -1;
  if (curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) return false;
  // A chunked body tells its own end (libcurl fails one that lacks it) and may stay open after.
  curl_header* coding = nullptr;
  if (curl_easy_header(handle_, "Transfer-Encoding", 0, CURLH_HEADER, -1, &coding) == CURLHE_OK &&
      strcasestr(coding->value, "chunked") != nullptr)
    return false;
  return !seen_->closeNotify.load();
}

}  // namespace skyrest::http
