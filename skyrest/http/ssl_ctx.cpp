// Adds the built-in authorities to each TLS connection's store. The block is parsed once per
// process: parsing it for every connection costs more CPU than the handshake itself.
#include <skyrest/http/trust_store.h>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <vector>

namespace {

struct Authority {
  X509* certificate;  // one of the two is set
  X509_CRL* crl;
};

bool listed(std::vector<Authority> const& authorities, X509* certificate) {
  for (Authority const& a : authorities)
    if (a.certificate != nullptr && X509_cmp(a.certificate, certificate) == 0) return true;
  return false;
}

// Kept for the life of the process: connections may still be set up while it exits.
std::vector<Authority> const* parseBuiltInAuthorities() {
  auto const [data, size] = LoadData("cacert.pem");
  if (data == nullptr || size <= 0) return nullptr;
  BIO* bio = BIO_new_mem_buf(data, size);
  if (bio == nullptr) return nullptr;
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (infos == nullptr) return nullptr;
  auto* authorities = new std::vector<Authority>;
  for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    if (info->x509 != nullptr && !listed(*authorities, info->x509) && X509_up_ref(info->x509))
      authorities->push_back({info->x509, nullptr});
    if (info->crl != nullptr && X509_CRL_up_ref(info->crl)) authorities->push_back({nullptr, info->crl});
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  return authorities;
}

std::vector<Authority> const* builtInAuthorities() {
  static std::vector<Authority> const* const authorities = parseBuiltInAuthorities();
  return authorities;
}

X509_OBJECT* objectFor(Authority const& authority) {
  X509_OBJECT* object = X509_OBJECT_new();
  if (object == nullptr) return nullptr;
  int const set = authority.certificate != nullptr ? X509_OBJECT_set1_X509(object, authority.certificate)
                                                   : X509_OBJECT_set1_X509_CRL(object, authority.crl);
  if (!set) {
    X509_OBJECT_free(object);
    return nullptr;
  }
  return object;
}

// The same as X509_STORE_add_cert / X509_STORE_add_crl for each authority, which keep the store
// unsorted after every addition and so sort it again for the next one's duplicate test. Here the
// duplicate tests run against the store as it was, and it is sorted once at the end.
void addAll(X509_STORE* store, std::vector<Authority> const& authorities) {
  X509_STORE_lock(store);
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
  sk_X509_OBJECT_sort(objects);
  std::vector<X509_OBJECT*> fresh;
  fresh.reserve(authorities.size());
  for (Authority const& authority : authorities) {
    X509_OBJECT* object = objectFor(authority);
    if (object == nullptr) continue;
    if (X509_OBJECT_retrieve_match(objects, object) != nullptr) {
      X509_OBJECT_free(object);  // a certificate the store already holds is not added twice
      continue;
    }
    fresh.push_back(object);
  }
  for (X509_OBJECT* object : fresh)
    if (!sk_X509_OBJECT_push(objects, object)) X509_OBJECT_free(object);
  sk_X509_OBJECT_sort(objects);
  X509_STORE_unlock(store);
}

}  // namespace

int SetSSLCtx(void*, void* sslCtx, void*) {
  std::vector<Authority> const* authorities = builtInAuthorities();
  if (authorities == nullptr || sslCtx == nullptr) return CURLE_ABORTED_BY_CALLBACK;
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
  if (store == nullptr) return CURLE_ABORTED_BY_CALLBACK;
  addAll(store, *authorities);
  return CURLE_OK;
}
