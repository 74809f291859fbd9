// Adds the built-in authorities to each TLS connection's store. The block is parsed once per
// process: parsing it for every connection cost more than the handshake itself.
#include <skyrest/http/trust_store.h>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace {

// Kept for the life of the process: connections may still be set up while it exits.
STACK_OF(X509_INFO) * parseBuiltInAuthorities() {
  auto const [data, size] = LoadData("cacert.pem");
  if (data == nullptr || size <= 0) return nullptr;
  BIO* bio = BIO_new_mem_buf(data, size);
  if (bio == nullptr) return nullptr;
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return infos;
}

STACK_OF(X509_INFO) * builtInAuthorities() {
  static STACK_OF(X509_INFO)* const infos = parseBuiltInAuthorities();
  return infos;
}

}  // namespace

int SetSSLCtx(void*, void* sslCtx, void*) {
  STACK_OF(X509_INFO)* infos = builtInAuthorities();
  if (infos == nullptr || sslCtx == nullptr) return CURLE_ABORTED_BY_CALLBACK;
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
  for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    // A certificate the store already holds is not added twice; that is not a failure.
    if (info->x509 != nullptr) X509_STORE_add_cert(store, info->x509);
    if (info->crl != nullptr) X509_STORE_add_crl(store, info->crl);
  }
  return CURLE_OK;
}
