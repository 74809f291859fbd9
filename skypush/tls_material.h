#pragma once
// The TLS texts compiled in at build time (see tls_material.cmake).

namespace Velmorin::SkyPush::tls {

struct TlsText {
  const char* data;
  unsigned size;    // characters, without the NUL
  const char* md5;  // lower-case hex of the text's MD5
};

extern const TlsText clientCert;
extern const TlsText clientKey;
extern const TlsText caCert;

}  // namespace Velmorin::SkyPush::tls
