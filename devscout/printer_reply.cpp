#include "printer_reply.h"

#include <devscout/address.h>
#include <devscout/response_parser.h>

#include <common/query.h>

#include <cctype>
#include <charconv>
#include <vector>

namespace {

constexpr std::string_view target_prefix = "vl:3dprinter:";
// The printers write the key with a trailing blank.
const std::string model_key = "modelId ";

std::string_view first_header(std::vector<header> const& headers, std::string_view name) {
  for (header const& h : headers) {
    if (h.name == name) return h.value;
  }
  return {};
}

std::string_view first_value(QueryMap const& pairs, std::string const& key) {
  auto const found = pairs.find(key);
  return found == pairs.end() ? std::string_view() : std::string_view(found->second);
}

bool parse_head(std::string_view datagram, response& out) {
  response_parser parser;
  for (char c : datagram) {
    switch (parser.consume(out, c)) {
      case response_parser::good:
        return true;
      case response_parser::bad:
        return false;
      case response_parser::indeterminate:
        break;
    }
  }
  return false;
}

}  // namespace

std::optional<unsigned> location_host(std::string_view location) {
  // Only "http://", in any letter case: another scheme is no printer's description.
  constexpr std::string_view scheme = "http://";
  if (location.size() < scheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(location[i])) != scheme[i]) return std::nullopt;
  std::string_view authority = location.substr(scheme.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User information hides the host a reader of the URL would go to (a backslash before it,
  // as in "http://other\@sender/", is a path separator to many of them).
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  if (auto const colon = authority.find(':'); colon != std::string_view::npos) {
    std::string_view const port = authority.substr(colon + 1);
    unsigned value = 0;
    auto const [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
      return std::nullopt;
    authority = authority.substr(0, colon);
  }
  std::string const host(authority);
  unsigned const address = pton(host.c_str());
  // pton answers 0 for anything that is not an address, and 0.0.0.0 is no printer either.
  if (address == 0) return std::nullopt;
  return address;
}

std::optional<PrinterReply> read_printer_reply(std::string_view datagram, unsigned sender, std::string const& filter) {
  response head;
  if (!parse_head(datagram, head) || head.status != 200) return std::nullopt;

  std::string_view const target = first_header(head.headers, "ST");
  if (target.empty() || !target.starts_with(target_prefix) || !target.ends_with(filter)) return std::nullopt;

  std::string_view const location = first_header(head.headers, "LOCATION");
  if (location.empty()) return std::nullopt;
  // SSDP has no authentication, but a printer reports its own address: a reply pointing
  // somewhere else than where it came from is not taken.
  if (location_host(location) != sender) return std::nullopt;

  PrinterReply printer{std::string(first_header(head.headers, "USN")), std::string(), std::string(location)};
  if (auto const query = location.find('?'); query != std::string_view::npos) {
    QueryMap const pairs = parse_query(std::string(location.substr(query + 1)));
    if (auto const model = first_value(pairs, model_key); !model.empty()) printer.model = model;
    bool const lan_only = pairs.count("ctrlType") != 0 && first_value(pairs, "ctrlType") == "lan";
    if (!lan_only) {
      if (auto const cn = first_value(pairs, "cn"); !cn.empty()) printer.id = cn;
    }
  }
  return printer;
}
