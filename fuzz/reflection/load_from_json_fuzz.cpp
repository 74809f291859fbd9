// Any reply bytes through the record reader, then the host's copy and both releases: no crash,
// no leak, no read outside what was allocated.

#include "reflection/fixture_records.h"

#include <skyrest/capi/record_copy.h>
#include <tracekit/capture.h>

#include <cstddef>
#include <cstdint>

// Every line is built (trace level), so the formatting of what the input caused is covered
// too; captured records are dropped with each new input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmorin::logger::testing::set_level(velmorin::logger::trace);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  char const* text = reinterpret_cast<char const*>(data);
  velmorin::logger::testing::start_capture();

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
