/*
 * Draws sixteen bytes from the kernel, stamps the version and variant bits over them, then spells
 * them in hexadecimal.
 */
#include <skyrest/detail/impl/random_id.h>

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace skyrest {

std::optional<std::string> newRandomId() {
  std::uint8_t bytes[16];
  std::size_t have = 0;
  while (have < sizeof bytes) {
    ssize_t const got = getrandom(bytes + have, sizeof bytes - have, 0);
    if (got < 0) {
      // A signal came before any byte did: ask again for the same rest.
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    have += static_cast<std::size_t>(got);
  }
  // 0xFF in both bytes would become 0x4F and 0xBF; the other bits stay random.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);

  static constexpr char digits[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    // Positions count bytes, two digits each.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += digits[bytes[i] >> 4];
    id += digits[bytes[i] & 0x0F];
  }
  return id;
}

}  // namespace skyrest
