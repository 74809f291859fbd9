#include <common/md5.h>

#include <openssl/evp.h>

cMd5::cMd5() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr); }

cMd5::~cMd5() { EVP_MD_CTX_free(ctx_); }

int cMd5::write(const char* data, unsigned long length) { return EVP_DigestUpdate(ctx_, data, length); }

void cMd5::sum(char* out) { EVP_DigestFinal_ex(ctx_, reinterpret_cast<unsigned char*>(out), nullptr); }

extern "C" void md5Sum(const char* data, unsigned long length, char* out) {
  cMd5 md5;
  md5.write(data, length);
  md5.sum(out);
}
