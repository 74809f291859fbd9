/*
 * Feeds the input to parse_query as text and traps when no pair comes back, even for empty input.
 */
#include <common/query.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string const text(reinterpret_cast<const char*>(data), size);
  auto const pairs = parse_query(text);
  if (pairs.empty()) __builtin_trap();  // the last pair is always kept
  return 0;
}
