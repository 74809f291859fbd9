#pragma once
// Form bodies and query strings from typed key/value pairs. Pairs are collected in a
// multimap, so the text lists them by key in byte order; a null text leaves its pair out.

#include <common/query.h>

#include <boost/lexical_cast.hpp>

#include <string>
#include <type_traits>
#include <utility>

namespace skyrest::query_detail {

template <typename V>
constexpr bool isText = std::is_convertible_v<V, char const*> && !std::is_same_v<std::decay_t<V>, std::nullptr_t>;

}  // namespace skyrest::query_detail

template <typename K, typename V>
void append_(QueryMap& pairs, K&& key, V&& value) {
  using Value = std::remove_cvref_t<V>;
  if constexpr (std::is_same_v<Value, std::string>) {
    pairs.emplace(std::string(key), value);
  } else if constexpr (skyrest::query_detail::isText<V>) {
    char const* const text = value;
    if (text) pairs.emplace(std::string(key), std::string(text));
  } else {
    static_assert(std::is_integral_v<Value>, "form values are integers or texts");
    pairs.emplace(std::string(key), boost::lexical_cast<std::string>(value));
  }
}

template <typename K, typename V, typename... Rest>
void append(QueryMap& pairs, K&& key, V&& value, Rest&&... rest) {
  static_assert(sizeof...(Rest) % 2 == 0, "pairs of key and value");
  append_(pairs, std::forward<K>(key), std::forward<V>(value));
  append(pairs, std::forward<Rest>(rest)...);
}

template <typename... Args>
QueryMap make_query_value(Args&&... args) {
  QueryMap pairs;
  append(pairs, std::forward<Args>(args)...);
  return pairs;
}

template <typename... Args>
  requires(sizeof...(Args) > 0 && sizeof...(Args) % 2 == 0)
std::string make_query(Args&&... args) {
  return make_query(make_query_value(std::forward<Args>(args)...));
}
