#pragma once
// MD5 digests through OpenSSL's EVP interface.

#include <common/export.h>

typedef struct evp_md_ctx_st EVP_MD_CTX;

class KIT_COMMON_API cMd5 {
 public:
  cMd5();
  ~cMd5();
  cMd5(cMd5 const&) = delete;
  cMd5& operator=(cMd5 const&) = delete;

  // Feeds bytes; may be called any number of times before sum().
  int write(const char* data, unsigned long length);
  // Writes the 16 digest bytes (binary, no terminator).
  void sum(char* out);

 private:
  EVP_MD_CTX* ctx_;
};

// One-shot digest of data into out (16 bytes).
extern "C" KIT_COMMON_API void md5Sum(const char* data, unsigned long length, char* out);
