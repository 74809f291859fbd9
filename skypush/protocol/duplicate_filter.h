#pragma once
// Per-device memory of the last message let through: a repeat of its payload is dropped, and so
// is an older event time while that message is less than two minutes old.

#include <cstddef>
#include <cstdint>
#include <list>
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
  // An account has tens of printers: beyond these bounds the devices whose last message was let
  // through longest ago are forgotten first, so messages on made-up device levels cannot grow the
  // filter without end.
  static constexpr std::size_t maxDevices = 4096;
  static constexpr std::size_t maxDeviceBytes = 8u << 20;  // the device texts together

  struct Node {
    std::int64_t eventTime;  // event time of the last message let through
    std::int64_t timeout;    // when it was let through, plus the window
    std::uint32_t crc;       // checksum of its payload
  };

  explicit DuplicateFilter(Clock clock = wallClock) : clock_(clock) {}

  // True drops the message; a message let through replaces the device's entry and may sweep
  // one expired entry of another device, or forget the oldest devices beyond the bounds.
  bool filter(std::string_view device, std::int64_t eventTime, std::uint32_t crc);

  // A copy of the entries, for inspection.
  std::map<std::string, Node, std::less<>> entries() const;

 private:
  // Devices from the one let through longest ago to the latest; each names its entry's key.
  using Ages = std::list<std::string_view>;
  struct Entry {
    Node node;
    Ages::iterator age;
  };
  using Entries = std::map<std::string, Entry, std::less<>>;

  void sweepOne(std::int64_t now);
  void forgetOldestBeyondBounds();
  void erase(Entries::iterator entry);

  Clock clock_;
  mutable std::mutex mutex_;
  // Found by the device text as the message holds it, without making a string of it.
  Entries nodes_;
  Ages ages_;
  std::size_t deviceBytes_ = 0;
  // No entry has a timeout below this, so while now does not pass it nothing can have expired.
  std::int64_t earliestTimeout_ = INT64_MAX;
};

}  // namespace Velmorin::SkyPush
