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

// The progress record comes with the file transfers of libskyrest; a build of the library
// without them only declares it, and the host then counts the reports it cannot read.
template <typename Record>
void showProgress(ProgressBar& bar, Record const* record) {
  if (record == nullptr) return;
  if constexpr (requires { record->type; record->dlnow; record->dltotal; record->ulnow; record->ultotal; }) {
    if (record->type == 2)
      bar.draw("upload", record->ulnow, record->ultotal);
    else
      bar.draw("download", record->dlnow, record->dltotal);
  } else {
    bar.draw("transfer", 0, 0);
  }
}
