/*
 * Turns address/prefix-length text into a network and a mask, and tests addresses against them by
 * masking and comparing. Because contains masks only the address, a network with bits set below
 * its prefix matches nothing.
 */
#include <devscout/cidr.h>

#include <devscout/address.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

unsigned CIDRMask(int prefix_length) {
  if (prefix_length < 0) return 0;
  unsigned char bytes[4] = {0, 0, 0, 0};
  int left = prefix_length;
  for (unsigned char& byte : bytes) {
    if (left >= 8) {
      byte = 0xff;
      left -= 8;
    } else {
      byte = static_cast<unsigned char>(0xff00u >> left);
      break;
    }
  }
  unsigned mask = 0;
  std::memcpy(&mask, bytes, sizeof mask);
  return mask;
}

bool parseCIDR(const char* text, CIDR* out) {
  if (text == nullptr || out == nullptr) return false;
  const char* slash = std::strrchr(text, '/');
  if (slash == nullptr) return false;
  errno = 0;
  char* end = nullptr;
  long const prefix_length = std::strtol(slash + 1, &end, 10);
  if (errno != 0 || end == slash + 1 || prefix_length < 1 || prefix_length > 31) return false;
  out->network = pton(std::string(text, slash).c_str());
  out->mask = CIDRMask(static_cast<int>(prefix_length));
  return true;
}

bool contains(CIDR const* block, unsigned address) {
  return block != nullptr && (address & block->mask) == block->network;
}
