#pragma once
// IPv4 addresses: text conversion, the local interface list and address classes.
// Addresses are 32-bit values in network byte order.

#include <devscout/export.h>

#include <string>

// The dotted-decimal text as an address; 0 when it is not one.
DEVSCOUT_API unsigned pton(const char* text);
// The dotted-decimal text of an address.
DEVSCOUT_API std::string ntoa(unsigned const& address);
// Every IPv4 address of the local interfaces except the loop-back ones, in the system's order.
// The list lives in library storage until the next call; false when there is none.
DEVSCOUT_API bool getAllIPAdress(unsigned** addresses, unsigned long* count);
// 127.0.0.0/8.
DEVSCOUT_API bool isLoopAddress(unsigned address);
// 224.0.1.0 to 239.255.255.255 (the link-local block 224.0.0.0/24 is not counted).
DEVSCOUT_API bool isMulticastAddress(unsigned address);
// 0.0.0.0, 255.255.255.255 and the private, shared, loop-back, link-local, documentation,
// benchmark, multicast and reserved blocks.
DEVSCOUT_API bool isLocalAddress(unsigned address);
