#pragma once
// MQTT topics and connection credentials of the slicer, and the OpenSSL helpers behind them.
// OpenSSL's libcrypto is taken from the process: it must be loaded before these are called;
// without it they fail (null, empty or false).

#include <skypush/export.h>

#include <cstddef>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace Velmorin::SkyPush {

// The outputs of CalculatePassword:
//   clientId  <clientPrefix>_<MD5 of passwordSource, 32 lower-case hex digits>
//   password  Base64 of passwordSource encrypted under publicKey
//   userName  user|<clientPrefix>|<userField>|<MD5 of clientId + password + clientId, 32 hex>
// The encryption is randomised, so the password, and with it the user name's last field,
// differs on every call; the client id does not.
struct CalculateConfig {
  char* userName;                // out, release with CloudFree
  char* password;                // out, release with CloudFree
  char* clientId;                // out, release with CloudFree
  const char* userField;         // in: third field of the user name
  const char* passwordSource;    // in: encrypted into the password; its MD5 ends the client id
  const char* clientPrefix;      // in: starts the client id, second field of the user name
  EVP_PKEY* publicKey;           // in, borrowed
};

enum TopicKind : int {
  TOPIC_SUBSCRIBE = 1,  // filter for the printers' reports
  TOPIC_PUBLISH = 2,    // topic the slicer publishes to
};

// Writes a heap copy of the topic to *out (release with CloudFree): first is the printer's
// model, second its device id, third the user's id (the example host gives LoginResponse::id
// as a decimal text).
//   TOPIC_SUBSCRIBE: velmorin/velmorinCloud/v1/+/public/<first>/<second>/#  (third unused)
//   TOPIC_PUBLISH:   velmorin/velmorinCloud/v1/slicer/printer/<first>/<second>/<third>
// False for a null argument and for a part the topic uses that holds "/", "+", "#" (it would add
// levels or wildcards) or a control character, or is not valid UTF-8, or makes the topic longer
// than 65,535 bytes (a broker ends the connection of a client that names such a topic); an
// unknown kind is accepted and writes nothing. Call it qualified, Velmorin::SkyPush::CreateTopic: libdevlink declares a CreateTopic of the same
// parameters at global scope (devlink/devlink.h), which an unqualified call reaches instead, or
// which makes it ambiguous under a using-directive.
SKYPUSH_API bool CreateTopic(char** out, const char* first, const char* second, const char* third, int kind);

// Fills the three outputs; false, leaving them untouched, for a missing input or a failed
// encryption. Earlier outputs are overwritten, not released.
SKYPUSH_API bool CalculatePassword(CalculateConfig& config);

// 32 lower-case hex digits of the MD5 digest; empty for empty input.
SKYPUSH_API std::string getMd5Hex(std::string const& bytes);

}  // namespace Velmorin::SkyPush

// Public key of the first PEM certificate in the file or text; null when there is none. The
// caller releases it with pkey_free.
SKYPUSH_API EVP_PKEY* openPublicKeyFile(const char* path);
SKYPUSH_API EVP_PKEY* openPublicKeyMem(const char* text, std::size_t length);
SKYPUSH_API void pkey_free(EVP_PKEY* key);

// One public-key block (PKCS #1 v1.5 for RSA) of the bytes; empty on any failure, a text too
// long for the key included.
SKYPUSH_API std::string encryptPubkey(EVP_PKEY* key, std::string const& bytes);

// Standard Base64 with padding and without line breaks, for input of any size.
SKYPUSH_API std::string base64Encode(std::string const& bytes);
