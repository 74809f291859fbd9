#pragma once
// Large blocks that live only while one reply is read (its body, the blocks of its parsed value
// and of its records) come straight from the system and go straight back to it. Through malloc,
// such a block would stay in the heap of the thread that freed it (malloc_trim shrinks only the
// first thread's heap), and every large block malloc frees raises its mapping threshold, so that
// the next ones stay in a heap too. Mapped pages take memory only once they are written, and all
// of it goes back when they are unmapped. Header only.

#include <sys/mman.h>

#include <cstddef>

namespace kit::system_pages {

// length bytes of fresh pages, zero-filled; null when the system has none. With address_only the
// system is not asked to keep room in swap for them: for a block sized for the most it may hold.
inline void* map(std::size_t length, bool address_only = false) noexcept {
  int const flags = MAP_PRIVATE | MAP_ANONYMOUS | (address_only ? MAP_NORESERVE : 0);
  void* const pages = mmap(nullptr, length, PROT_READ | PROT_WRITE, flags, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

// Gives back the pages of a block that map made; length is the one it was made with.
inline void unmap(void* pages, std::size_t length) noexcept { munmap(pages, length); }

// Gives back the memory of whole pages of a mapped block while the block stays mapped; they
// read as zero afterwards.
inline void give_back(void* pages, std::size_t length) noexcept { madvise(pages, length, MADV_DONTNEED); }

}  // namespace kit::system_pages
