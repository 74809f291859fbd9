// Loading an RSA public key from a certificate and encrypting one block with it.
#include <skypush/credentials.h>
#include <skypush/crypto/openssl_binding.h>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace {

// Both loaders and encryptPubkey call this before their OpenSSL work. OPENSSL_init_crypto may be
// called repeatedly, so no flag is kept here.
bool initCipherTables() {
  auto const init = SKYPUSH_OPENSSL(OPENSSL_init_crypto);
  return init != nullptr &&
         init(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr) == 1;
}

// The certificate's key (a new reference) and the certificate released; null for no certificate.
EVP_PKEY* takePublicKey(X509* certificate) {
  // The loaders pass the parser's result straight in, so a failed parse arrives here as null.
  if (certificate == nullptr) return nullptr;
  auto const getKey = SKYPUSH_OPENSSL(X509_get_pubkey);
  auto const freeCertificate = SKYPUSH_OPENSSL(X509_free);
  EVP_PKEY* key = getKey != nullptr ? getKey(certificate) : nullptr;
  // The certificate is released even when no key could be taken from it. The key holds its own
  // reference and outlives it.
  if (freeCertificate != nullptr) freeCertificate(certificate);
  return key;
}

}  // namespace

EVP_PKEY* openPublicKeyFile(const char* path) {
  if (path == nullptr) return nullptr;
  auto const readCertificate = SKYPUSH_OPENSSL(PEM_read_X509);
  if (readCertificate == nullptr) return nullptr;
  // The file closes on every return below; a failed fopen leaves the pointer null and fclose is
  // not called.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "r"), &std::fclose);
  if (!file || !initCipherTables()) return nullptr;
  return takePublicKey(readCertificate(file.get(), nullptr, nullptr, nullptr));
}

EVP_PKEY* openPublicKeyMem(const char* text, std::size_t length) {
  // The memory buffer counts in int.
  if (text == nullptr || length > static_cast<std::size_t>(INT_MAX)) return nullptr;
  auto const newBuffer = SKYPUSH_OPENSSL(BIO_new_mem_buf);
  auto const freeBuffer = SKYPUSH_OPENSSL(BIO_free);
  auto const readCertificate = SKYPUSH_OPENSSL(PEM_read_bio_X509);
  // The lookups are tested before anything is allocated, so a buffer never exists without the
  // function that frees it.
  if (newBuffer == nullptr || freeBuffer == nullptr || readCertificate == nullptr || !initCipherTables())
    return nullptr;
  // OpenSSL reads the text in place without copying it, so text must stay valid until freeBuffer.
  BIO* buffer = newBuffer(text, static_cast<int>(length));
  if (buffer == nullptr) return nullptr;
  X509* certificate = readCertificate(buffer, nullptr, nullptr, nullptr);
  freeBuffer(buffer);
  return takePublicKey(certificate);
}

void pkey_free(EVP_PKEY* key) {
  if (key == nullptr) return;
  if (auto const freeKey = SKYPUSH_OPENSSL(EVP_PKEY_free)) freeKey(key);
}

std::string encryptPubkey(EVP_PKEY* key, std::string const& bytes) {
  auto const newContext = SKYPUSH_OPENSSL(EVP_PKEY_CTX_new);
  auto const freeContext = SKYPUSH_OPENSSL(EVP_PKEY_CTX_free);
  auto const encryptInit = SKYPUSH_OPENSSL(EVP_PKEY_encrypt_init);
  auto const encrypt = SKYPUSH_OPENSSL(EVP_PKEY_encrypt);
  if (key == nullptr || newContext == nullptr || freeContext == nullptr || encryptInit == nullptr ||
      encrypt == nullptr || !initCipherTables())
    return {};
  // The context takes its own reference to the key; the caller's remains the caller's to release.
  std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(newContext(key, nullptr), freeContext);
  // These calls report failure as zero or a negative number, so testing for zero alone would miss
  // some.
  if (!context || encryptInit(context.get()) <= 0) return {};
  auto const* input = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = 0;
  // With a null output this only asks for the largest possible size: 256 for a 2048-bit RSA key.
  // The next call takes size as the room available and replaces it with the bytes written, hence
  // the resize.
  if (encrypt(context.get(), nullptr, &size, input, bytes.size()) <= 0) return {};
  try {
    std::string cipher(size, '\0');
    if (encrypt(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &size, input, bytes.size()) <= 0)
      return {};
    cipher.resize(size);
    return cipher;
  } catch (...) {
    return {};
  }
}
