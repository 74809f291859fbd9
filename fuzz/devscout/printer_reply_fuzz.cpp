// Any datagram as a printer reply: the reader either drops it or reports a printer whose
// location names the sender.
#include "../../devscout/printer_reply.h"

#include <devscout/address.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static unsigned const sender = pton("10.0.0.5");
  std::string_view const datagram(reinterpret_cast<const char*>(data), size);
  auto const printer = read_printer_reply(datagram, sender, "");
  if (printer && location_host(printer->location) != sender) __builtin_trap();
  return 0;
}
