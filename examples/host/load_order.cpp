// A host loads libcurl and OpenSSL before libskyrest, and libdevscout at the latest before
// libskyrest makes its first pool: the order of the host's own needed-library list decides it.
#include "run.h"

#include <link.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> loadedObjects() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        std::string const path = info->dlpi_name ? info->dlpi_name : "";
        static_cast<std::vector<std::string>*>(out)->push_back(path.substr(path.rfind('/') + 1));
        return 0;
      },
      &names);
  return names;
}

// Position of the first object whose file name starts with stem; -1 when none was loaded.
long position(std::vector<std::string> const& names, std::string const& stem) {
  auto const found = std::find_if(names.begin(), names.end(), [&](auto& n) { return n.rfind(stem, 0) == 0; });
  return found == names.end() ? -1 : found - names.begin();
}

}  // namespace

void checkLoadOrder(Run& run) {
  auto const names = loadedObjects();
  std::string shown;
  for (char const* stem : {"libcurl.so", "libcrypto.so", "libdevscout.so", "libskyrest.so", "libskypush.so",
                           "libdevlink.so"}) {
    if (position(names, stem) < 0) return run.transcript.fail("load the libraries", std::string(stem) + " is not loaded");
    shown += (shown.empty() ? "" : " ") + std::to_string(position(names, stem)) + ":" + stem;
  }
  auto const before = [&](char const* first, char const* second) { return position(names, first) < position(names, second); };
  bool const inOrder = before("libcurl.so", "libskyrest.so") && before("libcrypto.so", "libskyrest.so") &&
                       before("libdevscout.so", "libskyrest.so") && before("libskyrest.so", "libskypush.so") &&
                       before("libskypush.so", "libdevlink.so");
  if (!inOrder) return run.transcript.fail("load the libraries", "out of order: " + shown);
  run.transcript.ok("load the libraries", shown);
}
