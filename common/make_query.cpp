/*
 * Builds a query text from a map, escaping keys and values separately so that a "&" or "=" inside
 * them cannot be taken for a separator.
 */
#include <common/query.h>

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>

namespace {

std::string escape(std::string const& text) {
  std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
  if (!escaped) throw std::bad_alloc();
  return escaped.get();
}

}  // namespace

std::string make_query(QueryMap const& pairs) {
  std::string out;
  for (auto const& [key, value] : pairs) {
    // A written pair holds at least "=", so out is empty only before the first one.
    if (!out.empty()) out += '&';
    out += fmt::format("{}={}", escape(key), escape(value));
  }
  return out;
}

void append(QueryMap&) {}
