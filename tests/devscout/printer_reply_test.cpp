// Which printer replies are believed, and what id and model they give.
#include "../../devscout/printer_reply.h"

#include <devscout/address.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The sender's address in every reply below; a location has to name this same host to be believed.
const unsigned printer = pton("192.168.7.20");

// The headers must bring their own line ends: the last "\r\n" added here is the empty line that
// closes the head, not the end of a header.
std::string reply(std::string const& status_line, std::string const& headers) {
  return status_line + "\r\n" + headers + "\r\n";
}

// Gives a reply that is accepted unless st or location spoils it. The default USN supplies
// "uuid:U", the id expected whenever the location offers none; passing an empty extra leaves the
// USN out.
std::string ok(std::string const& st, std::string const& location, std::string const& extra = "USN: uuid:U\r\n") {
  return reply("HTTP/1.1 200 OK", "ST: " + st + "\r\nLOCATION: " + location + "\r\n" + extra);
}

}  // namespace

// The id is the query's cn, except that an empty cn or ctrlType=lan leaves the USN in place. The
// model is read from a key that includes a blank before the equals sign, so plain "modelId=M"
// gives no model, yet its cn still counts.
TEST(PrinterReply, IdAndModelFromTheLocationQuery) {
  struct Case {
    const char* name;
    std::string location;
    const char* id;
    const char* model;
  };
  std::string const base = "http://192.168.7.20:80/desc?";
  Case const cases[] = {
      {"cn and modelId", base + "modelId =M&cn=C", "C", "M"},
      {"lan control keeps the USN", base + "modelId =M&cn=C&ctrlType=lan", "uuid:U", "M"},
      {"other control type takes cn", base + "cn=C&ctrlType=cloud", "C", ""},
      {"modelId without the blank", base + "modelId=M&cn=C", "C", ""},
      {"empty cn keeps the USN", base + "cn=&modelId =M", "uuid:U", "M"},
      {"escaped values", base + "cn=A%20B&modelId =X%2B1", "A B", "X+1"},
      {"no query", "http://192.168.7.20/desc", "uuid:U", ""},
  };
  for (Case const& c : cases) {
    auto const found = read_printer_reply(ok("vl:3dprinter:X1", c.location), printer, "X1");
    // ASSERT, not EXPECT, because the next lines dereference found.
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->id, c.id) << c.name;
    EXPECT_EQ(found->model, c.model) << c.name;
    // The location is handed back as it was sent: in the escaped case the id becomes "A B", but
    // the location still holds "A%20B".
    EXPECT_EQ(found->location, c.location) << c.name;
  }
}

// A missing USN does not cause the reply to be dropped; with no cn either, the id is simply empty.
TEST(PrinterReply, NoUsnGivesAnEmptyId) {
  auto const found = read_printer_reply(ok("vl:3dprinter:", "http://192.168.7.20/", ""), printer, "");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, "");
}

// Each case departs from an acceptable reply in one respect, so a failure points at the rule
// named. Header names are matched by exact case, and a location must be plain http with the
// sender's numeric address, no user information and, if a colon follows, a port from 1 to 65535.
TEST(PrinterReply, RepliesThatAreDropped) {
  struct Case {
    const char* name;
    std::string datagram;
    std::string filter;
  };
  std::string const here = "http://192.168.7.20:80/d?cn=C";
  Case const cases[] = {
      {"status 404", reply("HTTP/1.1 404 Not Found", "ST: vl:3dprinter:X1\r\nLOCATION: " + here + "\r\n"), "X1"},
      {"malformed head", "HTTP/1.1 200 OK\r\nST vl:3dprinter:X1\r\n\r\n", "X1"},
      {"head cut short", ok("vl:3dprinter:X1", here).substr(0, 40), "X1"},
      {"other model", ok("vl:3dprinter:X2", here), "X1"},
      {"other device kind", ok("upnp:rootdevice", here), ""},
      {"no search target", reply("HTTP/1.1 200 OK", "LOCATION: " + here + "\r\n"), ""},
      {"search target in other case", reply("HTTP/1.1 200 OK", "St: vl:3dprinter:\r\nLOCATION: " + here + "\r\n"), ""},
      {"location in other case", reply("HTTP/1.1 200 OK", "ST: vl:3dprinter:\r\nLocation: " + here + "\r\n"), ""},
      {"no location", reply("HTTP/1.1 200 OK", "ST: vl:3dprinter:X1\r\n"), "X1"},
      {"location names another host", ok("vl:3dprinter:X1", "http://192.168.7.99:80/d?cn=C"), "X1"},
      {"location names a host by name", ok("vl:3dprinter:X1", "http://printer.local/d"), "X1"},
      {"location hides the host after userinfo", ok("vl:3dprinter:X1", "http://192.168.7.20@10.9.9.9/d"), "X1"},
      {"location without a scheme", ok("vl:3dprinter:X1", "192.168.7.20/d"), "X1"},
      // A reader that takes the backslash for a slash goes to "other", not to the sender.
      {"user information before the sender", ok("vl:3dprinter:X1", "http://other\\@192.168.7.20/d"), "X1"},
      {"user and password before the sender", ok("vl:3dprinter:X1", "http://u:p@192.168.7.20/d"), "X1"},
      {"https", ok("vl:3dprinter:X1", "https://192.168.7.20/d"), "X1"},
      {"another scheme", ok("vl:3dprinter:X1", "ftp://192.168.7.20/d"), "X1"},
      {"port 0", ok("vl:3dprinter:X1", "http://192.168.7.20:0/d"), "X1"},
      {"port 65536", ok("vl:3dprinter:X1", "http://192.168.7.20:65536/d"), "X1"},
      {"port far too large", ok("vl:3dprinter:X1", "http://192.168.7.20:99999999999999999999/d"), "X1"},
      {"empty port", ok("vl:3dprinter:X1", "http://192.168.7.20:/d"), "X1"},
      {"port that is no number", ok("vl:3dprinter:X1", "http://192.168.7.20:8o/d"), "X1"},
      {"signed port", ok("vl:3dprinter:X1", "http://192.168.7.20:-80/d"), "X1"},
  };
  for (Case const& c : cases) {
    // EXPECT lets the loop go on, so one run names every case that was wrongly accepted.
    EXPECT_FALSE(read_printer_reply(c.datagram, printer, c.filter)) << c.name;
  }
}

// The later X2 and the later foreign host are both ignored: filter X1 succeeds with the first
// location, and filter X2 fails although a header further down would match it.
TEST(PrinterReply, TheFirstOfRepeatedHeadersCounts) {
  std::string const datagram =
      reply("HTTP/1.1 200 OK",
            "ST: vl:3dprinter:X1\r\nST: vl:3dprinter:X2\r\nLOCATION: http://192.168.7.20/a\r\n"
            "LOCATION: http://192.168.7.99/b\r\n");
  auto const found = read_printer_reply(datagram, printer, "X1");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->location, "http://192.168.7.20/a");
  EXPECT_FALSE(read_printer_reply(datagram, printer, "X2"));
}

// The filter is empty, but the "vl:3dprinter:" prefix is still required, as "other device kind"
// above shows; what follows it may be nothing or contain blanks.
TEST(PrinterReply, TheEmptyFilterTakesEveryPrinter) {
  for (const char* st : {"vl:3dprinter:", "vl:3dprinter:X1", "vl:3dprinter:anything at all"}) {
    EXPECT_TRUE(read_printer_reply(ok(st, "http://192.168.7.20/"), printer, "")) << st;
  }
}

TEST(PrinterReply, LocationHosts) {
  struct Case {
    const char* location;
    const char* host;  // null: no address
  };
  Case const cases[] = {
      {"http://10.1.2.3/", "10.1.2.3"},
      {"http://10.1.2.3:8080/x?y", "10.1.2.3"},
      {"http://10.1.2.3?cn=1", "10.1.2.3"},
      {"http://10.1.2.3", "10.1.2.3"},
      {"HTTP://10.1.2.3:65535/", "10.1.2.3"},
      {"http://10.1.2.3:1", "10.1.2.3"},
      {"http://user:pw@10.1.2.3:80/", nullptr},
      {"http://10.9.9.9\\@10.1.2.3/", nullptr},
      {"https://10.1.2.3/", nullptr},
      {"http://10.1.2.3:0/", nullptr},
      {"http://[::1]:80/", nullptr},
      {"http://0.0.0.0/", nullptr},
      {"http:///x", nullptr},
      {"http://10.1.2.3.4/", nullptr},
      {"10.1.2.3", nullptr},
  };
  for (Case const& c : cases) {
    auto const host = location_host(c.location);
    if (c.host == nullptr) {
      EXPECT_FALSE(host) << c.location;
    } else {
      ASSERT_TRUE(host) << c.location;
      // Compared as text, so a failure prints a readable address and the byte order of the number
      // does not matter here.
      EXPECT_EQ(ntoa(*host), c.host) << c.location;
    }
  }
}
