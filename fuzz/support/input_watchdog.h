#pragma once
// Ends the process with a message naming what ran when one input takes far longer than any
// input should: a hang anywhere (a call, a release, a pool that does not end) becomes a finding
// with its name at once, instead of a run that stalls until libFuzzer's own time limit.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace fuzzpeer {

class InputWatchdog {
 public:
  // Watches the scope of one input; what names it (a static text) goes into the message.
  class Watch {
   public:
    Watch(InputWatchdog& dog, char const* what) : dog_(dog) { dog_.start(what); }
    ~Watch() { dog_.stop(); }
    Watch(Watch const&) = delete;
    Watch& operator=(Watch const&) = delete;

   private:
    InputWatchdog& dog_;
  };

  explicit InputWatchdog(std::chrono::seconds limit) : limit_(limit) {
    std::thread([this] { watch(); }).detach();
  }

 private:
  using Clock = std::chrono::steady_clock;

  void start(char const* what) {
    what_.store(what);
    since_.store(Clock::now().time_since_epoch().count());
  }
  void stop() { since_.store(0); }

  void watch() {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      auto const since = since_.load();
      if (since == 0) continue;
      if (Clock::now() - Clock::time_point(Clock::duration(since)) > limit_) {
        std::fprintf(stderr, "watchdog: %s has not ended within %llds\n", what_.load(),
                     static_cast<long long>(limit_.count()));
        std::abort();
      }
    }
  }

  std::chrono::seconds const limit_;
  std::atomic<char const*> what_{""};
  std::atomic<Clock::rep> since_{0};
};

}  // namespace fuzzpeer
