#pragma once
// free_memory: releases what a read (or a record copy) allocated in a record, recursively:
// every char* is freed and nulled, every ArrayWrapper block is released after its elements'
// own texts and arrays and left {null, 0}. std::string and std::vector members own their
// storage; the elements of a vector are released, the vector itself is left to its owner.
// Numbers and fixed arrays of numbers hold nothing to release.

#include <reflection/member_kinds.h>

#include <cstdlib>

namespace vl::json {

template <typename T>
void free_memory(T& value) noexcept {
  if constexpr (std::is_same_v<T, char*>) {
    std::free(value);
    value = nullptr;
  } else if constexpr (is_array_wrapper<T>) {
    if (value.data) {
      for (std::uint64_t i = 0; i < value.count; ++i) free_memory(value.data[i]);
      delete[] value.data;
    }
    value.data = nullptr;
    value.count = 0;
  } else if constexpr (is_vector<T>) {
    for (auto& element : value) free_memory(element);
  } else if constexpr (described_record<T>) {
    static_assert(detail::checked_record<T>);
    for_each_member<T>([&](auto member) { free_memory(value.*member.pointer); });
  } else {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                      is_fixed_number_array<T>,
                  "this member type has no release rule");
  }
}

}  // namespace vl::json
