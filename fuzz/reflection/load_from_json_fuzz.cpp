// Any reply bytes through the record reader, then the host's copy and both releases: no crash,
// no leak, no read outside what was allocated.

#include "reflection/fixture_records.h"

#include <skyrest/capi/record_copy.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  char const* text = reinterpret_cast<char const*>(data);

  ResponseBase<std::vector<fixture::Printer>> list{};
  vl::json::load_from_json(list, text, size);
  for (auto const& printer : list.data) {
    fixture::Printer copy = printer;
    vl::json::deep_copy_in_place(copy);
    vl::json::free_memory(copy);
  }
  vl::json::free_memory(list);

  ResponseBase<fixture::Node> tree{};
  vl::json::load_from_json(tree, text, size);
  vl::json::free_memory(tree);
  return 0;
}
