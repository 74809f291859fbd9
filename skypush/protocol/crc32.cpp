// Reflected CRC-32 (polynomial 0xEDB88320, start 0xFFFFFFFF) without the final inversion.
// Slicing by eight: eight tables let one step take eight bytes.
#include <skypush/protocol/router.h>

#include <array>
#include <cstring>

namespace Velmorin::SkyPush {

namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables makeTables() {
  Tables tables{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    tables[0][byte] = crc;
  }
  for (std::uint32_t byte = 0; byte < 256; ++byte)
    for (std::size_t slice = 1; slice < 8; ++slice)
      tables[slice][byte] = (tables[slice - 1][byte] >> 8) ^ tables[0][tables[slice - 1][byte] & 0xFFu];
  return tables;
}

constexpr Tables tables = makeTables();

}  // namespace

std::uint32_t HandlerRouter::crc32(const char* data, std::uint64_t length) {
  auto const* bytes = reinterpret_cast<const unsigned char*>(data);
  std::uint32_t crc = 0xFFFFFFFFu;
  for (; length >= 8; bytes += 8, length -= 8) {
    std::uint32_t low, high;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + 4, 4);
    low ^= crc;  // little-endian: the first byte is the lowest
    crc = tables[7][low & 0xFFu] ^ tables[6][(low >> 8) & 0xFFu] ^ tables[5][(low >> 16) & 0xFFu] ^
          tables[4][low >> 24] ^ tables[3][high & 0xFFu] ^ tables[2][(high >> 8) & 0xFFu] ^
          tables[1][(high >> 16) & 0xFFu] ^ tables[0][high >> 24];
  }
  for (; length > 0; ++bytes, --length) crc = (crc >> 8) ^ tables[0][(crc ^ *bytes) & 0xFFu];
  return crc;
}

}  // namespace Velmorin::SkyPush
