/*
 * Reads a colour entry from a JSON array, resetting it first so that a short array leaves no old
 * values.
 */
#include <skypush/detail/report/filament.h>

#include <algorithm>
#include <iterator>

namespace vl::json {

template <>
bool json_to_value<Velmorin::SkyPush::Report::ColorGroupEntry>(
    boost::json::value const& value, Velmorin::SkyPush::Report::ColorGroupEntry& entry) {
  entry = {};
  if (!value.is_array()) {
    detail::log_refused(boost::json::error::not_array, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  auto const& items = value.get_array();
  std::size_t const used = std::min(items.size(), std::size(entry.values));
  bool all = true;
  // read_number stands before && so that one bad item does not stop the later ones being read.
  for (std::size_t i = 0; i < used; ++i) all = detail::read_number(items[i], entry.values[i]) && all;
  return all;
}

}  // namespace vl::json
