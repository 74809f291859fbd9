#include <common/md5.h>

#include <openssl/evp.h>

namespace {

// A context set up for MD5 once; every digest starts as a copy of it. Setting a context up by
// EVP_md5() makes a provider-based libcrypto look the method up again, under its own locks: that
// costs more than the digest of a short text and keeps threads that digest at once waiting for
// each other. The copy takes the method already found. Kept for the life of the process.
EVP_MD_CTX const* initialContext() {
  static EVP_MD_CTX* const context = [] {
    EVP_MD_CTX* made = EVP_MD_CTX_new();
    if (made != nullptr && EVP_DigestInit_ex(made, EVP_md5(), nullptr) != 1) {
      EVP_MD_CTX_free(made);
      made = nullptr;
    }
    return made;
  }();
  return context;
}

void startDigest(EVP_MD_CTX* context) {
  EVP_MD_CTX const* const initial = initialContext();
  if (initial == nullptr || EVP_MD_CTX_copy_ex(context, initial) != 1) EVP_DigestInit_ex(context, EVP_md5(), nullptr);
}

}  // namespace

cMd5::cMd5() : ctx_(EVP_MD_CTX_new()) { startDigest(ctx_); }

cMd5::~cMd5() { EVP_MD_CTX_free(ctx_); }

int cMd5::write(const char* data, unsigned long length) { return EVP_DigestUpdate(ctx_, data, length); }

void cMd5::sum(char* out) { EVP_DigestFinal_ex(ctx_, reinterpret_cast<unsigned char*>(out), nullptr); }

extern "C" void md5Sum(const char* data, unsigned long length, char* out) {
  cMd5 md5;
  md5.write(data, length);
  md5.sum(out);
}
