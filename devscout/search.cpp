#include <devscout/search.h>

#include "search_flag.h"
#include "ssdp.h"

#include <devscout/address.h>
#include <devscout/thread_pool.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A control character would add lines to the multicast request.
bool acceptable_filter(const char* filter) {
  for (const char* c = filter; *c != '\0'; ++c) {
    auto const byte = static_cast<unsigned char>(*c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

void run_search(std::shared_ptr<SSDP> ssdp, std::vector<unsigned> addresses, unsigned repeat, int timeout) {
  // The host is owed exactly one final call, after every printer call has returned.
  bool finished = false;
  auto const finish = [&] {
    finished = true;
    ssdp->finish();
  };
  try {
    // Only replies are read on the pool: the addresses are all searched on this thread.
    ThreadPool pool(static_cast<int>(std::thread::hardware_concurrency()), "ThreadPool");
    ssdp->set_pool(&pool);
    ssdp->run(repeat, timeout, addresses);
    // The replies themselves, not the workers' idleness, mark the end: the final call comes as
    // soon as the last printer call has returned; the idle workers end afterwards.
    ssdp->wait_for_replies();
    finish();
  } catch (...) {
    // Nothing thrown here may reach the host; the pool has stopped and joined by now, so no
    // printer call can follow the final one.
  }
  if (!finished) {
    try {
      finish();
    } catch (...) {
    }
  }
  release_search_flag();
}

}  // namespace

int search_devices(const char* filter, int repeat, int timeout, void* user, search_callback callback) {
  if (filter == nullptr) filter = "";
  if (callback == nullptr || !acceptable_filter(filter)) return search_bad_argument;
  if (!take_search_flag()) return search_already_running;
  try {
    unsigned* list = nullptr;
    unsigned long count = 0;
    if (!getAllIPAdress(&list, &count)) {
      release_search_flag();
      return search_no_address;
    }
    // The search keeps its own copy: a later getAllIPAdress call refills the library's list.
    std::vector<unsigned> addresses(list, list + count);
    auto ssdp = std::make_shared<SSDP>(user, callback, filter);
    std::thread(run_search, std::move(ssdp), std::move(addresses), repeat > 0 ? static_cast<unsigned>(repeat) : 0u,
                timeout)
        .detach();
    return search_started;
  } catch (...) {
    release_search_flag();
    return search_not_started;
  }
}
