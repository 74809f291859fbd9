// Address conversion, address classes and CIDR blocks.
#include <devscout/address.h>
#include <devscout/cidr.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(Address, PtonGivesNetworkOrderAndNtoaGivesTheTextBack) {
  unsigned const group = pton("239.255.255.250");
  unsigned char bytes[4];
  // Reading the bytes from memory checks network order on any host: the first octet comes first
  // whatever the machine's own byte order.
  std::memcpy(bytes, &group, 4);
  EXPECT_EQ(bytes[0], 239);
  EXPECT_EQ(bytes[1], 255);
  EXPECT_EQ(bytes[2], 255);
  EXPECT_EQ(bytes[3], 250);
  EXPECT_EQ(ntoa(group), "239.255.255.250");
  for (const char* text : {"", "1.2.3", "1.2.3.256", "a.b.c.d", "1.2.3.4 ", "::1"}) {
    EXPECT_EQ(pton(text), 0u) << text;
  }
  EXPECT_EQ(pton(nullptr), 0u);
  EXPECT_EQ(ntoa(0), "0.0.0.0");
}

TEST(Address, ClassesOfAddresses) {
  struct Case {
    const char* address;
    bool loop;
    bool multicast;
    bool local;
  };
  Case const cases[] = {
      {"127.0.0.1", true, false, true},         {"127.255.0.9", true, false, true},
      {"128.0.0.1", false, false, false},       {"255.255.255.255", false, false, true},
      {"0.0.0.0", false, false, true},          {"224.0.0.251", false, false, true},
      {"224.0.1.0", false, true, true},         {"239.255.255.250", false, true, true},
      {"192.168.1.20", false, false, true},     {"100.64.0.1", false, false, true},
      {"100.128.0.1", false, false, false},     {"240.1.2.3", false, false, true},
      {"8.8.8.8", false, false, false},         {"172.31.255.255", false, false, true},
      {"172.32.0.0", false, false, false},      {"198.19.255.255", false, false, true},
  };
  for (Case const& c : cases) {
    unsigned const address = pton(c.address);
    EXPECT_EQ(isLoopAddress(address), c.loop) << c.address;
    EXPECT_EQ(isMulticastAddress(address), c.multicast) << c.address;
    EXPECT_EQ(isLocalAddress(address), c.local) << c.address;
  }
}

TEST(Cidr, MasksOfPrefixLengths) {
  struct Case {
    int length;
    const char* mask;
  };
  // Lengths outside 0 to 32 are clamped to the nearer end. Length 12 fills the first octet and
  // four bits of the second, 11110000 or 240.
  for (Case const& c : {Case{-1, "0.0.0.0"}, Case{0, "0.0.0.0"}, Case{1, "128.0.0.0"}, Case{8, "255.0.0.0"},
                        Case{12, "255.240.0.0"}, Case{23, "255.255.254.0"}, Case{31, "255.255.255.254"},
                        Case{32, "255.255.255.255"}, Case{33, "255.255.255.255"}, Case{1000, "255.255.255.255"}}) {
    EXPECT_EQ(ntoa(CIDRMask(c.length)), c.mask) << c.length;
  }
}

TEST(Cidr, ParsesBlocksAndRefusesBadPrefixLengths) {
  struct Case {
    const char* text;
    bool accepted;
    const char* network;
    const char* mask;
  };
  Case const cases[] = {
      {"10.0.0.0/8", true, "10.0.0.0", "255.0.0.0"},
      {"10.1.2.3/16", true, "10.1.2.3", "255.255.0.0"},  // kept as written, not masked
      {"nonsense/8", true, "0.0.0.0", "255.0.0.0"},
      {"1.2.3.4/5/31", true, "0.0.0.0", "255.255.255.254"},  // the last slash counts
      {"10.0.0.0/32", false, nullptr, nullptr},
      {"10.0.0.0/0", false, nullptr, nullptr},
      {"10.0.0.0/-4", false, nullptr, nullptr},
      {"10.0.0.0/", false, nullptr, nullptr},
      {"10.0.0.0/x", false, nullptr, nullptr},
      {"10.0.0.0/99999999999999999999", false, nullptr, nullptr},
      {"10.0.0.0", false, nullptr, nullptr},
  };
  for (Case const& c : cases) {
    // Starts from nonzero values, so a zero network, as for "nonsense/8", must have been written
    // by parseCIDR.
    CIDR block{1, 1};
    EXPECT_EQ(parseCIDR(c.text, &block), c.accepted) << c.text;
    // Refused rows hold null texts, which must not reach the comparisons below.
    if (!c.accepted) continue;
    EXPECT_EQ(ntoa(block.network), c.network) << c.text;
    EXPECT_EQ(ntoa(block.mask), c.mask) << c.text;
  }
  CIDR block{};
  EXPECT_FALSE(parseCIDR(nullptr, &block));
  EXPECT_FALSE(parseCIDR("10.0.0.0/8", nullptr));
}

TEST(Cidr, ContainsComparesTheMaskedAddressWithTheNetwork) {
  CIDR block{};
  ASSERT_TRUE(parseCIDR("172.16.0.0/12", &block));
  EXPECT_TRUE(contains(&block, pton("172.16.0.1")));
  EXPECT_TRUE(contains(&block, pton("172.31.255.255")));
  EXPECT_FALSE(contains(&block, pton("172.32.0.0")));
  // A network written with host bits set matches nothing.
  ASSERT_TRUE(parseCIDR("10.1.2.3/8", &block));
  EXPECT_FALSE(contains(&block, pton("10.1.2.3")));
  EXPECT_FALSE(contains(nullptr, pton("10.1.2.3")));
}
