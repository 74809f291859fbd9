#include <skypush/protocol/duplicate_filter.h>

#include <skypush/log.h>

#include <algorithm>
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
    Node const& last = found->second;
    if (last.crc == crc || (last.eventTime > eventTime && now < last.timeout)) {
      if (tracing) SKYPUSH_TRACE_OUT("filter device:{}, eventTime:{}", device, eventTime);
      return true;
    }
    if (tracing)
      SKYPUSH_LOG(trace, "event:[device:{}, eventTime:{}]\t\t[device:{},fEventTime:{},fTimeout:{},now:{}]", device,
                  eventTime, found->first, last.eventTime, last.timeout, now);
    found->second = Node{eventTime, now + window, crc};
  } else {
    if (tracing) SKYPUSH_LOG(trace, "add filter device:{}, eventTime:{},now:{}", device, eventTime, now);
    nodes_.emplace(std::string(device), Node{eventTime, now + window, crc});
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

std::map<std::string, DuplicateFilter::Node, std::less<>> DuplicateFilter::entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return nodes_;
}

}  // namespace Velmorin::SkyPush
