#pragma once
// Compiled in front of the shared MD5 code (common/md5.cpp) in libskypush only. The library takes
// libcrypto from the process and is bound in full when it loads; weak references let it load in
// a process without libcrypto, where they stay null. Every caller checks for libcrypto before
// the MD5 code runs (credentials.cpp).

#include <openssl/evp.h>

#pragma weak EVP_MD_CTX_new
#pragma weak EVP_MD_CTX_free
#pragma weak EVP_MD_CTX_copy_ex
#pragma weak EVP_DigestInit_ex
#pragma weak EVP_DigestUpdate
#pragma weak EVP_DigestFinal_ex
#pragma weak EVP_md5
