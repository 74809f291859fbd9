/*
 * Replaces the program's array new and delete with versions that go through one counting
 * allocator, which refuses a block once the allowance is used up. The throwing form turns a
 * refusal into bad_alloc, the nothrow form into null.
 */
#include "support/counted_arrays.h"

#include <cstdlib>
#include <new>

namespace counted_arrays {

std::atomic<long> allocations_left{-1};
std::atomic<long> live{0};
std::atomic<std::size_t> bytes{0};

namespace {

void* allocate(std::size_t size) {
  long const left = allocations_left.load();
  if (left == 0) return nullptr;
  if (left > 0) --allocations_left;
  bytes += size;
  // malloc(0) may return null, which would pass for a failed allocation.
  void* block = std::malloc(size ? size : 1);
  if (block) ++live;
  return block;
}

}  // namespace
}  // namespace counted_arrays

void* operator new[](std::size_t size) {
  if (void* block = counted_arrays::allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept { return counted_arrays::allocate(size); }
void operator delete[](void* block) noexcept {
  if (block) --counted_arrays::live;
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept { operator delete[](block); }
void operator delete[](void* block, std::nothrow_t const&) noexcept { operator delete[](block); }
