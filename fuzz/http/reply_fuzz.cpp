// Whatever a server answers, an exchange ends with one call of the reply callback whose figures
// agree with each other. The input is the server's whole answer; the "server" is a loopback
// socket that is also the process-wide proxy, so no redirect or tunnel can leave 127.0.0.1.
#include "fuzz/support/loopback_server.h"

#include <skyrest/http/http_client.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <istream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string const bytes(reinterpret_cast<char const*>(data), size);
  fuzzpeer::Answering const answering([&bytes](std::string_view) { return bytes; });
  HttpClient client;
  client.SetUrl("http://cloud.invalid/api", 2000);
  client.SetHeader({{"XX-Token", "t"}});
  int calls = 0, seen = 0;
  int const result = client.Request(
      [&](int status, std::istream& body, unsigned long received, HeaderMap const&, std::string const& md5) {
        ++calls;
        seen = status;
        std::string const text{std::istreambuf_iterator<char>(body), std::istreambuf_iterator<char>()};
        if (text.size() != received) __builtin_trap();
        if (md5.size() != 32) __builtin_trap();
      },
      HttpClient::POST, true, "a=1", 3, nullptr, true);
  if (calls != 1 || seen != result) __builtin_trap();
  return 0;
}
