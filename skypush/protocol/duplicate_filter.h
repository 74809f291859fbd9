#pragma once
// Per-device memory of the last message let through: a repeat of its payload is dropped, and so
// is an older event time while that message is less than two minutes old.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Velmorin::SkyPush {

class DuplicateFilter {
 public:
  // Seconds since 1970-01-01 UTC; tests pass their own.
  using Clock = std::int64_t (*)();
  static std::int64_t wallClock();

  static constexpr std::int64_t window = 120;

  struct Node {
    std::int64_t eventTime;  // event time of the last message let through
    std::int64_t timeout;    // when it was let through, plus the window
    std::uint32_t crc;       // checksum of its payload
  };

  explicit DuplicateFilter(Clock clock = wallClock) : clock_(clock) {}

  // True drops the message; a message let through replaces the device's entry and may sweep
  // one expired entry of another device.
  bool filter(std::string_view device, std::int64_t eventTime, std::uint32_t crc);

  // A copy of the entries, for inspection.
  std::map<std::string, Node, std::less<>> entries() const;

 private:
  void sweepOne(std::int64_t now);

  Clock clock_;
  mutable std::mutex mutex_;
  // Found by the device text as the message holds it, without making a string of it.
  std::map<std::string, Node, std::less<>> nodes_;
  // No entry has a timeout below this, so while now does not pass it nothing can have expired.
  std::int64_t earliestTimeout_ = INT64_MAX;
};

}  // namespace Velmorin::SkyPush
