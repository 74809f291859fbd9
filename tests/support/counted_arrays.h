#pragma once
// Array blocks (operator new[]) counted and made to fail on demand. A test program that links
// counted_arrays.cpp has operator new[] and delete[] replaced by these for the whole program:
// records keep their arrays in such blocks, so a test sees each one made, freed or refused.

#include <atomic>
#include <cstddef>

namespace counted_arrays {

// How many more blocks may be made; -1: no limit, 0: every further one fails.
extern std::atomic<long> allocations_left;
// Blocks made and not yet freed.
extern std::atomic<long> live;
// Bytes asked for; a test resets it to 0 before what it measures.
extern std::atomic<std::size_t> bytes;

// Lets n more blocks be made while it lives.
struct Limit {
  explicit Limit(long n) { allocations_left = n; }
  ~Limit() { allocations_left = -1; }
  Limit(Limit const&) = delete;
  Limit& operator=(Limit const&) = delete;
};

}  // namespace counted_arrays
