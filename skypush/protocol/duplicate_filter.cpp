#include <skypush/protocol/duplicate_filter.h>

#include <skypush/log.h>

#include <algorithm>
#include <chrono>

namespace Velmorin::SkyPush {

std::int64_t DuplicateFilter::wallClock() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool DuplicateFilter::filter(std::string const& device, std::int64_t eventTime, std::uint32_t crc) {
  SKYPUSH_TRACE_IN("");
  std::int64_t const now = clock_();
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = nodes_.find(device);
  if (found != nodes_.end()) {
    Node const& last = found->second;
    if (last.crc == crc || (last.eventTime > eventTime && now < last.timeout)) {
      SKYPUSH_TRACE_OUT("filter device:{}, eventTime:{}", device, eventTime);
      return true;
    }
    SKYPUSH_LOG(trace, "event:[device:{}, eventTime:{}]\t\t[device:{},fEventTime:{},fTimeout:{},now:{}]", device,
                eventTime, found->first, last.eventTime, last.timeout, now);
    found->second = Node{eventTime, now + window, crc};
  } else {
    SKYPUSH_LOG(trace, "add filter device:{}, eventTime:{},now:{}", device, eventTime, now);
    nodes_.emplace(device, Node{eventTime, now + window, crc});
  }
  earliestTimeout_ = std::min(earliestTimeout_, now + window);
  sweepOne(now);
  return false;
}

void DuplicateFilter::sweepOne(std::int64_t now) {
  if (now <= earliestTimeout_) return;
  std::int64_t earliest = INT64_MAX;
  for (auto node = nodes_.begin(); node != nodes_.end(); ++node) {
    if (node->second.timeout < now) {
      // The bound stays valid: erasing only removes candidates.
      nodes_.erase(node);
      return;
    }
    earliest = std::min(earliest, node->second.timeout);
  }
  earliestTimeout_ = earliest;
}

std::map<std::string, DuplicateFilter::Node> DuplicateFilter::entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return nodes_;
}

}  // namespace Velmorin::SkyPush
