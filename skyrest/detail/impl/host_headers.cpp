#include <skyrest/detail/impl/header.h>
#include <skyrest/detail/impl/header_text.h>
#include <skyrest/detail/impl/host_headers.h>
#include <skyrest/detail/impl/log.h>

#include <string_view>

namespace skyrest {
namespace {

void addField(std::string_view name, std::string_view value, HeaderMap& fields) {
  if (name.empty() || name.find(':') != std::string_view::npos || !isSafeHeaderText(name) ||
      !isSafeHeaderText(value)) {
    SKYREST_LOG_WARN("a host header field with a line break was left out: {}", name);
    return;
  }
  fields.emplace(std::string(name), std::string(value));
}

}  // namespace

void addHostHeaders(IHeader& host, HeaderMap& fields) {
  // Our own list gives every value apart; a foreign implementation only gives a name's values
  // joined, so each name is sent once with the joined list, which HTTP reads the same way.
  if (auto const* own = dynamic_cast<Header const*>(&host)) {
    for (auto const& [name, value] : own->entries()) addField(name, value, fields);
    return;
  }
  char const* at = host.names();
  std::string_view previous;
  bool first = true;
  while (at && *at) {
    std::string_view const name(at);
    if (first || name != previous) {
      char const* joined = host.serialize(at);
      addField(name, joined ? joined : "", fields);
    }
    previous = name;
    first = false;
    at += name.size() + 1;
  }
}

}  // namespace skyrest
