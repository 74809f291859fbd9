/*
 * Converts bytes to hexadecimal text and back, two characters per byte with the high half first,
 * into buffers the caller has sized.
 */
#include <common/hex.h>

#include <stdexcept>

void bin2hex(char* out, const char* data, unsigned length, const char* digits) {
  for (unsigned i = 0; i < length; ++i) {
    // Where char is signed, 0xAB would be negative and index before the alphabet; unsigned, it
    // picks digits[10] and digits[11].
    auto const byte = static_cast<unsigned char>(data[i]);
    out[2 * i] = digits[byte >> 4];
    out[2 * i + 1] = digits[byte & 0x0F];
  }
}

namespace {

int hex_digit(char c) {
  auto const b = static_cast<unsigned char>(c);
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  return -1;
}

}  // namespace

void hex2bin(char* out, const char* hex, unsigned length) {
  if (length % 2 != 0) throw std::runtime_error("Odd hex data size");
  for (unsigned i = 0; i < length / 2; ++i) {
    int const high = hex_digit(hex[2 * i]);
    int const low = hex_digit(hex[2 * i + 1]);
    // Bytes decoded before the bad pair are already in out when this throws.
    if (high < 0 || low < 0) throw std::runtime_error("Invalid hex data: ");
    out[i] = static_cast<char>(high * 16 + low);
  }
}
