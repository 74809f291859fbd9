// Any byte string fed to the response-head parser: no undefined behaviour, and the record
// stays consistent with what the parser answered.
#include <devscout/response_parser.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  response_parser parser;
  response head;
  for (std::size_t i = 0; i < size; ++i) {
    auto const result = parser.consume(head, static_cast<char>(data[i]));
    if (result == response_parser::bad) break;
    if (result == response_parser::good) {
      if (head.status < 0 || head.status > 999) __builtin_trap();
      if (head.version_major > 999 || head.version_minor > 999) __builtin_trap();
      break;
    }
  }
  return 0;
}
