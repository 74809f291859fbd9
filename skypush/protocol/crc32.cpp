// Reflected CRC-32 (polynomial 0xEDB88320, start 0xFFFFFFFF) without the final inversion, one
// table lookup per byte.
#include <skypush/protocol/router.h>

#include <array>

namespace Velmorin::SkyPush {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    table[byte] = crc;
  }
  return table;
}

constexpr auto table = makeTable();

}  // namespace

std::uint32_t HandlerRouter::crc32(const char* data, std::uint64_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint64_t i = 0; i < length; ++i)
    crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFFu];
  return crc;
}

}  // namespace Velmorin::SkyPush
