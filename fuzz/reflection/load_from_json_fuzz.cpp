// Any reply bytes through the record reader, then the host's copy and both releases: no crash,
// no leak, no read outside what was allocated.

#include "reflection/fixture_records.h"

#include <skyrest/capi/record_copy.h>
#include <tracekit/capture.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What boost.json makes of the text it writes for a number. This release of it reads some
// numbers one unit in the last place off the nearest double ("91e29", and the shortest text it
// writes for what it read), so a number may come back that far off: the library's reading, not
// the record's.
double as_read_back(double number) {
  return boost::json::parse(boost::json::serialize(boost::json::value(number))).as_double();
}

// What the writer makes of a record is JSON, and the reader reads it back to the same record,
// save that a number JSON cannot hold (an infinity, from a literal such as 1e999) is written as
// null and so reads back as 0, and that a number reads back as the JSON library reads it.
void check_round_trip(std::string_view text) {
  boost::json::error_code code;
  auto const value = boost::json::parse(text, code);
  if (code) return;
  fixture::Request first{};
  if (!vl::json::load_from_json(first, value)) return;
  std::string const written = vl::json::object_to_json(first);
  auto const reread = boost::json::parse(written, code);
  if (code) std::abort();
  fixture::Request second{};
  if (!vl::json::load_from_json(second, reread)) std::abort();
  fixture::Request expected = first;
  expected.scale = std::isfinite(expected.scale) ? as_read_back(expected.scale) : 0;
  if (vl::json::object_to_json(second) != vl::json::object_to_json(expected)) std::abort();
  vl::json::free_memory(first);
  vl::json::free_memory(second);
}

}  // namespace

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

  check_round_trip({text, size});
  return 0;
}
