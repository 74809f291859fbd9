#pragma once
// Bytes that do not repeat at any block size the transfers use, the same for the same seed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace transfertest {

inline std::string variedBytes(std::size_t size, std::uint32_t seed = 7) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace transfertest
