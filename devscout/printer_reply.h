#pragma once
// What a printer's SSDP reply says about it, and whether the reply is to be believed.

#include <optional>
#include <string>
#include <string_view>

struct PrinterReply {
  std::string id;
  std::string model;
  std::string location;
};

// The printer a reply datagram describes, or nothing when the reply is malformed, not a 200,
// not for "vl:3dprinter:" ending in `filter`, without a LOCATION, or when the LOCATION is not a
// plain http URL of `sender` (the address the datagram came from, network byte order).
std::optional<PrinterReply> read_printer_reply(std::string_view datagram, unsigned sender, std::string const& filter);

// The IPv4 address of a location URL "http://<address>[:<port>]..."; nothing for another
// scheme, a host that is no address, user information, or a port outside 1 to 65535.
std::optional<unsigned> location_host(std::string_view location);
