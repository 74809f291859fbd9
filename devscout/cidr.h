#pragma once
// IPv4 address blocks written as address/prefix-length.

#include <devscout/export.h>

struct CIDR {
  unsigned network;  // as parsed, not masked; network byte order
  unsigned mask;     // network byte order
};

// The mask of a prefix length: 0 for negative lengths, all ones from 32 up.
DEVSCOUT_API unsigned CIDRMask(int prefix_length);
// "a.b.c.d/n" with n from 1 to 31. A text before the slash that is no address gives network 0.
DEVSCOUT_API bool parseCIDR(const char* text, CIDR* out);
// Whether the block holds the address.
DEVSCOUT_API bool contains(CIDR const* block, unsigned address);
