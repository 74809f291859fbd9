#include <devscout/search.h>

#include <atomic>
#include <cstdint>

namespace {
std::atomic<std::uint16_t> search_flag{0};
}

bool lock() {
  std::uint16_t expected = 0;
  return search_flag.compare_exchange_strong(expected, 1);
}

void unlock() {
  search_flag.exchange(0);
  search_flag.notify_all();
}

void wait_search_devices() {
  for (std::uint16_t value = search_flag.load(); value != 0; value = search_flag.load()) search_flag.wait(value);
}
