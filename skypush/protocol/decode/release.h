#pragma once
// Releases what a decode allocated once the host call is over, also when the host's method
// throws: records hold texts from strdup and arrays from new[].

#include <reflection/release.h>

namespace Velmorin::SkyPush {

template <typename T>
class release_on_exit {
 public:
  explicit release_on_exit(T& decoded) noexcept : decoded_(decoded) {}
  ~release_on_exit() { vl::json::free_memory(decoded_); }
  release_on_exit(release_on_exit const&) = delete;
  release_on_exit& operator=(release_on_exit const&) = delete;

 private:
  T& decoded_;
};

}  // namespace Velmorin::SkyPush
