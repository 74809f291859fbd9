/*
 * Turns the base64 text into cipher bytes, loads the private key from its PEM text and decrypts
 * with RSA and PKCS #1 padding. Each OpenSSL object sits in a unique_ptr with its own free
 * function, so every early return releases what was made before it.
 */
#include "broker_check.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

std::string decryptPassword(std::string const& base64Password, std::string const& privateKeyPem) {
  std::vector<unsigned char> cipher(base64Password.size());
  int const decoded = EVP_DecodeBlock(cipher.data(), reinterpret_cast<unsigned char const*>(base64Password.data()),
                                      static_cast<int>(base64Password.size()));
  if (decoded <= 0) return {};
  // EVP_DecodeBlock counts the padding as bytes; the cipher is exactly the key's size.
  std::size_t size = static_cast<std::size_t>(decoded);
  // For a 2048-bit key, 344 characters ending in "==" decode to 258 bytes; taking off 2 leaves the
  // 256 that the decryption expects.
  for (std::size_t i = base64Password.size(); i > 0 && base64Password[i - 1] == '='; --i) --size;

  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size())), BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr,
                                                          EVP_PKEY_free);
  if (!key) return {};
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
  std::size_t length = 0;
  if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
      EVP_PKEY_decrypt(context.get(), nullptr, &length, cipher.data(), size) <= 0)
    return {};
  // The call without an output buffer gave only an upper bound for the length; the real decryption
  // sets the true one, hence the resize afterwards.
  std::string plain(length, '\0');
  if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, cipher.data(), size) <= 0)
    return {};
  plain.resize(length);
  return plain;
}
