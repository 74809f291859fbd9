#include <skypush/protocol/duplicate_filter.h>

#include <skypush/log.h>

#include <algorithm>
#include <iterator>
#include <ctime>

namespace Velmorin::SkyPush {

std::int64_t DuplicateFilter::wallClock() {
  // Whole seconds are all the filter needs; time() gives them without reading the fine clock,
  // which costs more than the rest of the filter for every message.
  return static_cast<std::int64_t>(std::time(nullptr));
}

bool DuplicateFilter::filter(std::string_view device, std::int64_t eventTime, std::uint32_t crc) {
  // Asked once: this runs for every message.
  bool const tracing = log::enabled(velmorin::logger::trace);
  if (tracing) SKYPUSH_TRACE_IN("");
  std::int64_t const now = clock_();
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = nodes_.find(device);
  if (found != nodes_.end()) {
    Node const& last = found->second.node;
    if (last.crc == crc || (last.eventTime > eventTime && now < last.timeout)) {
      if (tracing) SKYPUSH_TRACE_OUT("filter device:{}, eventTime:{}", device, eventTime);
      return true;
    }
    if (tracing)
      SKYPUSH_LOG(trace, "event:[device:{}, eventTime:{}]\t\t[device:{},fEventTime:{},fTimeout:{},now:{}]", device,
                  eventTime, found->first, last.eventTime, last.timeout, now);
    found->second.node = Node{eventTime, now + window, crc};
    ages_.splice(ages_.end(), ages_, found->second.age);
  } else {
    if (tracing) SKYPUSH_LOG(trace, "add filter device:{}, eventTime:{},now:{}", device, eventTime, now);
    // The age is made first, so that a failing insertion leaves nothing behind.
    ages_.emplace_back();
    try {
      found = nodes_.emplace(std::string(device), Entry{Node{eventTime, now + window, crc}, std::prev(ages_.end())})
                  .first;
    } catch (...) {
      ages_.pop_back();
      throw;
    }
    ages_.back() = found->first;
    deviceBytes_ += device.size();
  }
  earliestTimeout_ = std::min(earliestTimeout_, now + window);
  sweepOne(now);
  forgetOldestBeyondBounds();
  return false;
}

void DuplicateFilter::erase(Entries::iterator entry) {
  deviceBytes_ -= entry->first.size();
  ages_.erase(entry->second.age);
  nodes_.erase(entry);
}

// The device just let through is the latest and stays, whatever its own size.
void DuplicateFilter::forgetOldestBeyondBounds() {
  while (ages_.size() > 1 && (ages_.size() > maxDevices || deviceBytes_ > maxDeviceBytes))
    erase(nodes_.find(ages_.front()));
}

void DuplicateFilter::sweepOne(std::int64_t now) {
  if (now <= earliestTimeout_) return;
  std::int64_t earliest = INT64_MAX;
  for (auto node = nodes_.begin(); node != nodes_.end(); ++node) {
    if (node->second.node.timeout < now) {
      // The bound stays valid: erasing only removes candidates.
      erase(node);
      return;
    }
    earliest = std::min(earliest, node->second.node.timeout);
  }
  earliestTimeout_ = earliest;
}

std::map<std::string, DuplicateFilter::Node, std::less<>> DuplicateFilter::entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, Node, std::less<>> copy;
  for (auto const& [device, entry] : nodes_) copy.emplace_hint(copy.end(), device, entry.node);
  return copy;
}

}  // namespace Velmorin::SkyPush
