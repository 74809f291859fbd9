#pragma once
// An array member of a record: element pointer (a new[] block, null when nothing was read) and
// element count. libskyrest, libskypush and libdevlink records share this layout.

#include <cstdint>

namespace vl::json {

template <typename T>
struct ArrayWrapper {
  T* data = nullptr;
  std::uint64_t count = 0;
};

}  // namespace vl::json
