// A host with functions of its own named lock and unlock: the search still uses its own flag.
#include "netns.h"

#include <devscout/search.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {
std::atomic<int> host_calls{0};
}

// The host's own functions, exported from the executable as a host's would be.
__attribute__((visibility("default"))) bool lock() {
  ++host_calls;
  return false;
}
__attribute__((visibility("default"))) void unlock() { ++host_calls; }

TEST(HostNames, TheSearchFlagIsNotTheHostsLock) {
  std::string why;
  auto lab = NetworkLab::make(why);
  if (!lab) {
    if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") FAIL() << why;
    GTEST_SKIP() << why;
  }
  EnterNamespace inside(lab->lonely());
  ASSERT_TRUE(inside.entered());
  auto const callback = [](void*, const char*, const char*, const char*, int) {};
  // Taken, then given back for want of an address; a host's lock() would have said "running".
  EXPECT_EQ(search_devices("", 1, 100, nullptr, callback), search_no_address);
  EXPECT_EQ(search_devices("", 1, 100, nullptr, callback), search_no_address);
  EXPECT_EQ(host_calls, 0);
}
