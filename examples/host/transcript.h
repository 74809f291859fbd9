#pragma once
// What the run prints: one line per step (ok, FAIL or skip) with indented notes, and at the end
// the count of each; the exit status is non-zero when a step failed.

#include <mutex>
#include <string>
#include <string_view>

class Transcript {
 public:
  void ok(std::string_view step, std::string_view detail = {});
  void fail(std::string_view step, std::string_view detail);
  void skip(std::string_view step, std::string_view why);
  // A line under the last step.
  void note(std::string_view text);
  // A line that the next line overwrites (the progress bar); pass an empty text to end it.
  void overwrite(std::string_view text);

  // Prints the totals and returns the process's exit status.
  int finish();
  bool failed() const { return failed_ > 0; }

 private:
  void line(std::string_view mark, std::string_view step, std::string_view detail);

  std::mutex mutex_;
  bool overwriting_ = false;
  std::string lastOverwrite_;
  int ok_ = 0;
  int failed_ = 0;
  int skipped_ = 0;
};
