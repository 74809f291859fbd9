/*
 * One atomic, 0 when free and 1 when taken, lets one search run at a time; releasing it wakes the
 * threads blocked in wait_search_devices.
 */
#include "search_flag.h"

#include <devscout/search.h>

#include <atomic>
#include <cstdint>

namespace {
std::atomic<std::uint16_t> search_flag{0};
}

bool take_search_flag() {
  std::uint16_t expected = 0;
  return search_flag.compare_exchange_strong(expected, 1);
}

void release_search_flag() {
  search_flag.exchange(0);
  search_flag.notify_all();
}

bool lock() { return take_search_flag(); }

void unlock() { release_search_flag(); }

void wait_search_devices() {
  // Loads again after waking, as another search may have taken the flag.
  for (std::uint16_t value = search_flag.load(); value != 0; value = search_flag.load()) search_flag.wait(value);
}
