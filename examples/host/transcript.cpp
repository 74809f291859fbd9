/*
 * Writes step results and a live progress line to stdout and counts the outcomes. overwriting_
 * records that a progress line is still open, so line(), note() and finish() end it before
 * printing their own text. The counters feed the closing summary and the exit code from finish().
 */
#include "transcript.h"

#include <unistd.h>

#include <cstdio>

void Transcript::line(std::string_view mark, std::string_view step, std::string_view detail) {
  std::lock_guard lock(mutex_);
  if (overwriting_) std::fputc('\n', stdout);
  overwriting_ = false;
  // A string_view need not end in a null character, so each text is printed with its length, which
  // printf expects as an int.
  std::printf("[%.*s] %.*s", static_cast<int>(mark.size()), mark.data(), static_cast<int>(step.size()), step.data());
  if (!detail.empty()) std::printf(": %.*s", static_cast<int>(detail.size()), detail.data());
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Transcript::ok(std::string_view step, std::string_view detail) {
  // line() takes mutex_ itself and has released it before the lock below is taken for the counter.
  line(" ok ", step, detail);
  std::lock_guard lock(mutex_);
  ++ok_;
}

void Transcript::fail(std::string_view step, std::string_view detail) {
  line("FAIL", step, detail);
  std::lock_guard lock(mutex_);
  ++failed_;
}

void Transcript::skip(std::string_view step, std::string_view why) {
  line("skip", step, why);
  std::lock_guard lock(mutex_);
  ++skipped_;
}

void Transcript::note(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (overwriting_) std::fputc('\n', stdout);
  overwriting_ = false;
  std::printf("       %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

void Transcript::overwrite(std::string_view text) {
  std::lock_guard lock(mutex_);
  // Into a file or a pipe (a test's log) only the last state is worth a line.
  static bool const terminal = isatty(STDOUT_FILENO) == 1;
  if (!terminal) {
    // Updates are only remembered here; the empty text that ends a bar prints the last one, so 100
    // redraws leave one line.
    if (!text.empty()) lastOverwrite_ = text;
    else if (!lastOverwrite_.empty()) std::printf("       %s\n", lastOverwrite_.c_str());
    if (text.empty()) lastOverwrite_.clear();
  } else if (text.empty()) {
    if (overwriting_) std::fputc('\n', stdout);
    overwriting_ = false;
  } else {
    std::printf("\r       %.*s", static_cast<int>(text.size()), text.data());
    overwriting_ = true;
  }
  std::fflush(stdout);
}

int Transcript::finish() {
  std::lock_guard lock(mutex_);
  if (overwriting_) std::fputc('\n', stdout);
  overwriting_ = false;
  std::printf("\n%d steps ok, %d failed, %d skipped\n", ok_, failed_, skipped_);
  std::fflush(stdout);
  // Skipped steps do not make the run fail.
  return failed_ == 0 ? 0 : 1;
}
