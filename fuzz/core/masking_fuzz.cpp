// Masking never fails on any text, and a password placed as a form pair anywhere in a text,
// whatever surrounds it, never survives.
#include <skyrest/detail/impl/masking.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

constexpr std::string_view secret = "Q7sECRETq7";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view const input(reinterpret_cast<const char*>(data), size);
  (void)skyrest::maskCredentials(input);

  std::size_t const cut = size / 2;
  std::string text(input.substr(0, cut));
  text += "&password=";
  text += secret;
  text += "&";
  text += input.substr(cut);
  // The fuzzer may put the text in the input itself; the inserted copy must go in any case.
  if (occurrences(skyrest::maskCredentials(text), secret) > occurrences(input, secret)) __builtin_trap();
  return 0;
}
