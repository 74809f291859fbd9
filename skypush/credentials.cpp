// The slicer's MQTT credentials: client id from the source text's MD5, password from its
// encryption under the cloud's public key, and a user name signed over both.
#include <skypush/credentials.h>

#include <skypush/crypto/openssl_binding.h>
#include <skypush/log.h>

#include <common/hex.h>
#include <common/md5.h>

#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>

namespace Velmorin::SkyPush {

namespace {

// md5Sum calls these directly; a process without them must not get that far.
bool digestAvailable() {
  return SKYPUSH_OPENSSL(EVP_MD_CTX_new) != nullptr && SKYPUSH_OPENSSL(EVP_MD_CTX_free) != nullptr &&
         SKYPUSH_OPENSSL(EVP_DigestInit_ex) != nullptr && SKYPUSH_OPENSSL(EVP_md5) != nullptr &&
         SKYPUSH_OPENSSL(EVP_MD_CTX_copy_ex) != nullptr &&
         SKYPUSH_OPENSSL(EVP_DigestUpdate) != nullptr && SKYPUSH_OPENSSL(EVP_DigestFinal_ex) != nullptr;
}

char* copyText(std::string const& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

std::string getMd5Hex(std::string const& bytes) {
  if (bytes.empty() || !digestAvailable()) return {};
  try {
    char digest[16] = {};
    md5Sum(bytes.data(), bytes.size(), digest);
    char hex[33] = {};
    bin2hex(hex, digest, sizeof digest, "0123456789abcdef");
    return std::string(hex, 32);
  } catch (...) {
    return {};
  }
}

bool CalculatePassword(CalculateConfig& config) {
  SKYPUSH_TRACE_IN("");
  if (config.publicKey == nullptr || config.passwordSource == nullptr || config.userField == nullptr ||
      config.clientPrefix == nullptr) {
    SKYPUSH_TRACE_OUT("Invalid parameters");
    return false;
  }
  try {
    std::string const source = config.passwordSource;
    std::string const cipher = encryptPubkey(config.publicKey, source);
    std::string const password = base64Encode(cipher);
    // An empty password would be refused by the broker anyway; the caller must learn why.
    if (cipher.empty() || password.empty()) {
      SKYPUSH_TRACE_OUT("encryption failed");
      return false;
    }
    std::string const sourceDigest = getMd5Hex(source);
    if (!source.empty() && sourceDigest.empty()) {
      SKYPUSH_TRACE_OUT("digest failed");
      return false;
    }
    std::string const clientId = fmt::format("{0}_{1}", config.clientPrefix, sourceDigest);
    std::string const signature = getMd5Hex(clientId + password + clientId);
    std::string const userName = fmt::format("user|{0}|{1}|{2}", config.clientPrefix, config.userField, signature);

    char* const userNameCopy = copyText(userName);
    char* const passwordCopy = copyText(password);
    char* const clientIdCopy = copyText(clientId);
    if (userNameCopy == nullptr || passwordCopy == nullptr || clientIdCopy == nullptr) {
      std::free(userNameCopy);
      std::free(passwordCopy);
      std::free(clientIdCopy);
      SKYPUSH_TRACE_OUT("out of memory");
      return false;
    }
    config.userName = userNameCopy;
    config.password = passwordCopy;
    config.clientId = clientIdCopy;
  } catch (...) {
    SKYPUSH_TRACE_OUT("failed");
    return false;
  }
  SKYPUSH_TRACE_OUT("");
  return true;
}

}  // namespace Velmorin::SkyPush
