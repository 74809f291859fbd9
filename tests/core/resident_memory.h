#pragma once
// The resident memory of this process as the kernel counts it, in KiB: now, and at its peak
// since the last restartPeak().

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace coretest {

inline long statusKiB(char const* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) throw std::runtime_error("no /proc/self/status");
  char line[256];
  long kib = -1;
  std::size_t const length = std::strlen(field);
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') kib = std::atol(line + length + 1);
  std::fclose(status);
  if (kib < 0) throw std::runtime_error(std::string("no ") + field + " in /proc/self/status");
  return kib;
}

inline long residentKiB() { return statusKiB("VmRSS"); }
inline long peakKiB() { return statusKiB("VmHWM"); }

// Gives what malloc holds free back to the system, as a host that wants its memory back can,
// so that what the process holds afterwards is what is still in use.
inline long residentAfterTrimKiB() {
  malloc_trim(0);
  return residentKiB();
}

// Starts a new peak at the resident size of now (what malloc holds free is given back first,
// so that a later peak counts every page it touches).
inline long restartPeak() {
  long const resident = residentAfterTrimKiB();
  std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
  if (!refs || std::fputs("5", refs) < 0 || std::fclose(refs) != 0)
    throw std::runtime_error("the peak resident size cannot be restarted (/proc/self/clear_refs)");
  return resident;
}

}  // namespace coretest
