/*
 * Splits a query text in one pass over its characters, then unescapes each finished key and value
 * and collects them in a multimap, which keeps repeated keys.
 */
#include <common/query.h>

#include <curl/curl.h>

#include <memory>

namespace {

std::string unescape(std::string const& text) {
  int length = 0;
  std::unique_ptr<char, decltype(&curl_free)> plain(
      curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length), &curl_free);
  if (!plain) throw std::bad_alloc();
  // The explicit length keeps a decoded %00 inside the text.
  return std::string(plain.get(), static_cast<std::size_t>(length));
}

}  // namespace

QueryMap parse_query(std::string const& text) {
  QueryMap result;
  std::string key;
  std::string value;
  bool in_value = false;
  for (char c : text) {
    if (c == '?') continue;
    if (c == '=') {
      in_value = true;
      continue;
    }
    if (c == '&') {
      // Unescaping waits until the pair is split, so "a=x%26y" yields the value "x&y" and not two
      // pairs.
      result.emplace(unescape(key), unescape(value));
      key.clear();
      value.clear();
      in_value = false;
      continue;
    }
    (in_value ? value : key) += c;
  }
  result.emplace(unescape(key), unescape(value));
  return result;
}
