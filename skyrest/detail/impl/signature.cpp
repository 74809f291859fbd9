// The request signature the server recomputes: MD5 over A, timestamp, version, B, nonce, A,
// written in upper-case hexadecimal.
#include <skyrest/detail/impl/client_private.h>
#include <skyrest/detail/impl/global_config.h>

#include <common/hex.h>
#include <common/md5.h>

#include <skyrest_build_settings.h>

std::string BaseClient::Privete::getSignature(std::string const& nonce, std::string const& timestamp) {
  std::string const& version = globalConfig()->version();
  std::string text;
  text.reserve(sizeof skyrest::build::signA * 2 + sizeof skyrest::build::signB + timestamp.size() +
               version.size() + nonce.size());
  text.append(skyrest::build::signA).append(timestamp).append(version).append(skyrest::build::signB);
  text.append(nonce).append(skyrest::build::signA);

  char digest[16];
  md5Sum(text.data(), text.size(), digest);
  std::string signature(32, '\0');
  bin2hex(signature.data(), digest, sizeof digest, "0123456789ABCDEF");
  return signature;
}
