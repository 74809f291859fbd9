#include "printer_reply.h"

#include <devscout/address.h>
#include <devscout/response_parser.h>

#include <common/query.h>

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
  auto const scheme_end = location.find("://");
  if (scheme_end == std::string_view::npos) return std::nullopt;
  std::string_view authority = location.substr(scheme_end + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (auto const at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  authority = authority.substr(0, authority.find(':'));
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
