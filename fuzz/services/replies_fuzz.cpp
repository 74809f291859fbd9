// Any reply bytes through the reply handler of an envelope chosen by the first byte, with the
// host copying the record inside the completion and freeing it after: no crash, no leak, no
// read past the reply.

#include "reply_case.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

std::vector<replyfuzz::Case> const& allCases() {
  static std::vector<replyfuzz::Case> const cases = [] {
    std::vector<replyfuzz::Case> all;
    // New areas go at the end, so that the seeds' first bytes keep naming the same envelope.
    for (auto group : {replyfuzz::serviceCases(), replyfuzz::farmCases(), replyfuzz::filesMessagesCases(),
                       replyfuzz::printJobCases(), replyfuzz::printerCases()})
      all.insert(all.end(), group.begin(), group.end());
    return all;
  }();
  return cases;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size == 0) return 0;
  auto const& cases = allCases();
  cases[data[0] % cases.size()](data + 1, size - 1);
  return 0;
}
