#pragma once
// While alive, new threads ask for more stack than the address space holds, so the system
// refuses to make them. Root cannot lift that limit, unlike a process-count limit.

#include <pthread.h>

#include <cstddef>
#include <system_error>
#include <thread>

class NoNewThreads {
 public:
  NoNewThreads() {
    if (pthread_getattr_default_np(&saved_) != 0) return;
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
    active_ = pthread_setattr_default_np(&huge) == 0;
    pthread_attr_destroy(&huge);
    if (!active_) return;
    try {
      std::thread([] {}).join();
    } catch (std::system_error const&) {
      refused_ = true;
    }
  }
  ~NoNewThreads() { restore(); }
  void restore() {
    if (active_) pthread_setattr_default_np(&saved_);
    if (active_) pthread_attr_destroy(&saved_);
    active_ = false;
  }
  // Whether this runtime does refuse them (a sanitizer's thread creation may not).
  bool refused() const { return refused_; }

 private:
  pthread_attr_t saved_{};
  bool active_ = false;
  bool refused_ = false;
};
