/*
 * Turns transfer progress into a 30-cell bar that the transcript overwrites in place. The mutex
 * guards the report count and the last percentage, which end() resets so the next bar is drawn
 * even at 0%.
 */
#include "progress_bar.h"

#include <fmt/format.h>

void ProgressBar::draw(char const* direction, std::int64_t now, std::int64_t total) {
  constexpr int width = 30;
  std::lock_guard lock(mutex_);
  ++reports_;
  // 50 of 200 bytes gives 25%, and 25 * 30 / 100 fills 7 cells.
  int const percent = total > 0 ? static_cast<int>(std::min<std::int64_t>(100, now * 100 / total)) : 0;
  // libcurl reports many times a second; redraw only when the bar changes.
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  int const filled = percent * width / 100;
  transcript_.overwrite(fmt::format("{:<8} [{}{}] {:3}%  {} of {} bytes", direction, std::string(filled, '#'),
                                    std::string(width - filled, '.'), percent, now, total));
}

void ProgressBar::end() {
  std::lock_guard lock(mutex_);
  lastPercent_ = -1;
  transcript_.overwrite({});
}

int ProgressBar::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}
