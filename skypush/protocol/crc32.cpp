// Reflected CRC-32 (polynomial 0xEDB88320, start 0xFFFFFFFF) without the final inversion.
// Where the processor multiplies without carries (PCLMULQDQ), blocks of 16 bytes are folded
// into the remainder four at a time and the result reduced with Barrett's method (Intel's
// "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ Instruction"); elsewhere, and
// for the bytes behind the last whole block, slicing by eight: eight tables let one step take
// eight bytes. Every message a printer sends is checksummed, most of them short.
#include <skypush/protocol/router.h>

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

std::uint32_t bySlices(std::uint32_t crc, const unsigned char* bytes, std::uint64_t length) {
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

#if defined(__x86_64__)

// The least length worth folding: four blocks of 16 bytes.
constexpr std::uint64_t foldMinimum = 64;

#define KIT_FOLDING __attribute__((target("pclmul,sse4.1")))

KIT_FOLDING inline __m128i load(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<__m128i const*>(at));
}

// x carried 128 bits further (by the constant pair k) and the next block added.
KIT_FOLDING inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), _mm_clmulepi64_si128(x, k, 0x00)), next);
}

// Folds length bytes (a multiple of 16, at least 64) into crc. The constants are x^n mod P for
// the distances folded over, bit-reflected, and the Barrett pair (mu, P), as the paper derives
// them for this polynomial.
KIT_FOLDING std::uint32_t byFolding(std::uint32_t crc, const unsigned char* bytes, std::uint64_t length) {
  __m128i const fold4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);  // x^(512+32), x^(512-32)
  __m128i const fold1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);  // x^(128+32), x^(128-32)
  __m128i const fold64 = _mm_set_epi64x(0, 0x0163cd6124);            // x^64
  __m128i const barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);  // mu, P
  __m128i const low32 = _mm_setr_epi32(~0, 0, ~0, 0);

  __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = load(bytes + 16);
  __m128i x3 = load(bytes + 32);
  __m128i x4 = load(bytes + 48);
  bytes += 64;
  length -= 64;
  for (; length >= 64; bytes += 64, length -= 64) {
    x1 = fold(x1, fold4, load(bytes));
    x2 = fold(x2, fold4, load(bytes + 16));
    x3 = fold(x3, fold4, load(bytes + 32));
    x4 = fold(x4, fold4, load(bytes + 48));
  }
  x1 = fold(x1, fold1, x2);
  x1 = fold(x1, fold1, x3);
  x1 = fold(x1, fold1, x4);
  for (; length >= 16; bytes += 16, length -= 16) x1 = fold(x1, fold1, load(bytes));

  // 128 bits to 64, then to 32 by Barrett reduction.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, fold1, 0x10));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), fold64, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

#undef KIT_FOLDING

bool canFold() {
  static bool const supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return supported;
}

#endif

}  // namespace

std::uint32_t HandlerRouter::crc32(const char* data, std::uint64_t length) {
  auto const* bytes = reinterpret_cast<const unsigned char*>(data);
  std::uint32_t crc = 0xFFFFFFFFu;
#if defined(__x86_64__)
  if (length >= foldMinimum && canFold()) {
    std::uint64_t const blocks = length & ~std::uint64_t{15};
    crc = byFolding(crc, bytes, blocks);
    bytes += blocks;
    length -= blocks;
  }
#endif
  return bySlices(crc, bytes, length);
}

}  // namespace Velmorin::SkyPush
