#pragma once
// An array member of a record: element pointer (a new[] block, null when nothing was read) and
// element count. Every record of the kit shares this layout, whichever JSON library reads it.

#include <cstdint>

namespace vl::json {

template <typename T>
struct ArrayWrapper {
  T* data = nullptr;
  std::uint64_t count = 0;
};

}  // namespace vl::json
