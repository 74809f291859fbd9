#pragma once
// LAN printer discovery with SSDP: one search at a time in the process.

#include <devscout/export.h>

// Called once per printer reply with done = 0 (the texts are valid only during the call,
// and calls may come from several threads at once), then exactly once with done = 1 and null
// texts after every other call has returned. It must not call wait_search_devices.
using search_callback = void (*)(void* user, const char* id, const char* model, const char* location, int done);

enum search_result : int {
  search_started = 0,
  search_already_running = 1,
  search_no_address = 2,      // no local IPv4 address besides the loop-back
  search_bad_argument = 3,    // no callback, or a filter holding control characters
  search_not_started = 4,     // the search thread could not be made
};

extern "C" {
// Searches every local IPv4 address for printers whose search target ends with `filter`
// (null means every printer): `repeat` requests per address, each collecting replies for
// `timeout` milliseconds (0 or less: the requests are sent, no time is given to replies).
// Returns at once with one of search_result.
DEVSCOUT_API int search_devices(const char* filter, int repeat, int timeout, void* user, search_callback callback);
// Returns once no search is running; sleeps meanwhile.
DEVSCOUT_API void wait_search_devices();
}

// The process-wide search flag: lock takes it when free, unlock frees it.
DEVSCOUT_API bool lock();
DEVSCOUT_API void unlock();
