#pragma once
// A one-line progress bar in the terminal for the transfers' progress reports.

#include "transcript.h"

#include <cstdint>
#include <mutex>
#include <string>

class ProgressBar {
 public:
  explicit ProgressBar(Transcript& transcript) : transcript_(transcript) {}

  // Redraws the bar of one direction ("upload", "download").
  void draw(char const* direction, std::int64_t now, std::int64_t total);
  // Ends the bar's line; the next report starts a new one.
  void end();
  int reports() const;

 private:
  Transcript& transcript_;
  mutable std::mutex mutex_;
  int reports_ = 0;
  int lastPercent_ = -1;
};
