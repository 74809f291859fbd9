// Each compiled-in text against its size and MD5: exit 0 when all three agree.
#include <skypush/tls_material.h>

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace tls = Velmorin::SkyPush::tls;

namespace {

std::string md5Hex(char const* data, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    text += "0123456789abcdef"[digest[i] >> 4];
    text += "0123456789abcdef"[digest[i] & 15];
  }
  return text;
}

bool agrees(char const* name, tls::TlsText const& text) {
  std::size_t const length = std::strlen(text.data);
  std::string const md5 = md5Hex(text.data, length);
  bool const ok = length == text.size && md5 == text.md5 && std::strchr(text.data, '\r') == nullptr;
  std::printf("%s: %zu characters, size %u, MD5 %s, stated %s: %s\n", name, length, text.size, md5.c_str(), text.md5,
              ok ? "agree" : "DIFFER");
  return ok;
}

}  // namespace

int main() {
  bool const ok = agrees("client certificate", tls::clientCert) & agrees("client key", tls::clientKey) &
                  agrees("CA certificate", tls::caCert);
  return ok ? 0 : 1;
}
