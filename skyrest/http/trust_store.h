#pragma once
// The built-in list of trusted certificate authorities and the TLS hook that adds it to every
// connection's certificate store.

#include <skyrest/export.h>

#include <cstdint>
#include <utility>

extern "C" {
SKYREST_API char const* CACERT_PEM__DATA();
SKYREST_API int32_t CACERT_PEM__SIZE();
SKYREST_API char const* CACERT_PEM__MD5();
}

// The block registered under name (exact, case-sensitive); null and 0 for any other name.
std::pair<void const*, int32_t> LoadData(char const* name);

// libcurl's SSL-context callback: 0 when the built-in authorities were added to the context's
// store, 42 when the block cannot be read.
int SetSSLCtx(void* curl, void* sslCtx, void* user);
