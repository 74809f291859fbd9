#pragma once
// The hex MD5 of a text, as the transfers compare and send it.

#include <common/hex.h>
#include <common/md5.h>

#include <string>

namespace transfertest {

inline std::string md5Hex(std::string const& bytes, char const* digits = "0123456789abcdef") {
  cMd5 md;
  md.write(bytes.data(), bytes.size());
  char digest[16];
  md.sum(digest);
  std::string text(32, '\0');
  bin2hex(text.data(), digest, sizeof digest, digits);
  return text;
}

inline std::string md5Upper(std::string const& bytes) { return md5Hex(bytes, "0123456789ABCDEF"); }

}  // namespace transfertest
