/*
 * Converts IPv4 addresses to and from text, lists those of the machine's interfaces and classes
 * them by range. Addresses stay in network byte order and are swapped only where their numeric
 * value is compared. Two lists live in function-local statics: the interface list is refilled
 * under a mutex on each call, while the block list is filled once and only read afterwards.
 */
#include <devscout/address.h>

#include <devscout/cidr.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <mutex>
#include <vector>

namespace {

std::vector<unsigned>& interface_addresses() {
  static std::vector<unsigned> addresses;
  return addresses;
}

std::vector<CIDR>& local_blocks() {
  static std::vector<CIDR> blocks;
  return blocks;
}

void initLocalCIDRs() {
  static const char* const texts[] = {
      "10.0.0.0/8",     "100.64.0.0/10",  "127.0.0.0/8",     "169.254.0.0/16", "172.16.0.0/12",
      "192.0.0.0/24",   "192.0.2.0/24",   "192.88.99.0/24",  "192.168.0.0/16", "198.18.0.0/15",
      "198.51.100.0/24", "203.0.113.0/24", "224.0.0.0/4",     "240.0.0.0/4"};
  for (const char* text : texts) {
    CIDR block{};
    if (parseCIDR(text, &block)) local_blocks().push_back(block);
  }
}

unsigned first_octet(unsigned address) { return ntohl(address) >> 24; }

}  // namespace

unsigned pton(const char* text) {
  in_addr address{};
  if (text == nullptr || inet_pton(AF_INET, text, &address) != 1) return 0;
  return address.s_addr;
}

std::string ntoa(unsigned const& address) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr value{};
  value.s_addr = address;
  inet_ntop(AF_INET, &value, text, sizeof text);
  return text;
}

bool getAllIPAdress(unsigned** addresses, unsigned long* count) {
  // Two threads refilling the one list at once would corrupt it; the pointer handed out is
  // still only good until the next call.
  static std::mutex refill;
  std::lock_guard<std::mutex> lock(refill);
  auto& list = interface_addresses();
  list.clear();
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  try {
    for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
      if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
      unsigned const address = reinterpret_cast<sockaddr_in const*>(entry->ifa_addr)->sin_addr.s_addr;
      if (isLoopAddress(address)) continue;
      list.push_back(address);
    }
  } catch (...) {
    // When memory runs out, the emptied list leads to the false return below, and the interfaces
    // are still freed on the way.
    list.clear();
  }
  freeifaddrs(interfaces);
  if (list.empty() || addresses == nullptr || count == nullptr) return false;
  *addresses = list.data();
  *count = list.size();
  return true;
}

bool isLoopAddress(unsigned address) { return first_octet(address) == 127; }

bool isMulticastAddress(unsigned address) {
  unsigned const host = ntohl(address);
  return host >= 0xe0000100u && host <= 0xefffffffu;
}

bool isLocalAddress(unsigned address) {
  static std::once_flag filled;
  std::call_once(filled, initLocalCIDRs);
  // No block in the table covers 0.0.0.0. Both values read the same in either byte order, so no
  // swap is needed.
  if (address == 0 || address == 0xffffffffu) return true;
  for (CIDR const& block : local_blocks()) {
    if (contains(&block, address)) return true;
  }
  return false;
}
