#pragma once
// The heap parts of a record (strdup strings and new[] arrays, nested records and array elements
// included): release them, or replace them by copies of their own.

#include <devlink/detail/description.h>

#include <skyrest/detail/protocol_reflection/array_wrapper.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace devlink::detail {

template <typename T>
constexpr bool owns_heap_parts = false;
template <>
inline constexpr bool owns_heap_parts<char*> = true;
template <typename Element>
constexpr bool owns_heap_parts<vl::json::ArrayWrapper<Element>> = true;
template <described_record T>
constexpr bool owns_heap_parts<T> = true;

template <typename Element>
void release(vl::json::ArrayWrapper<Element>& array);
template <typename Element>
void deep_copy(vl::json::ArrayWrapper<Element>& array);

// Frees every string and array and leaves the pointers null and the counts 0.
template <typename T>
void release(T& value) {
  if constexpr (std::is_same_v<T, char*>) {
    std::free(value);
    value = nullptr;
  } else if constexpr (described_record<T>) {
    for_each_member(value, [](std::string_view, auto& member) { release(member); });
  }
}

template <typename Element>
void release(vl::json::ArrayWrapper<Element>& array) {
  if constexpr (owns_heap_parts<Element>) {
    if (array.data)
      for (std::uint64_t i = 0; i < array.count; ++i) release(array.data[i]);
  }
  delete[] array.data;
  array.data = nullptr;
  array.count = 0;
}

// Replaces every string and array, which still point into someone else's record, by a copy.
// A null string stays null; an array gets a new block even when it is empty. An array without
// a block is empty, whatever its count says (a host-made record may hold one).
template <typename T>
void deep_copy(T& value) {
  if constexpr (std::is_same_v<T, char*>) {
    if (value) {
      value = ::strdup(value);
      if (!value) throw std::bad_alloc();
    }
  } else if constexpr (described_record<T>) {
    for_each_member(value, [](std::string_view, auto& member) { deep_copy(member); });
  }
}

template <typename Element>
void deep_copy(vl::json::ArrayWrapper<Element>& array) {
  static_assert(std::is_trivially_copyable_v<Element>);
  Element const* source = array.data;
  if (source == nullptr) array.count = 0;
  Element* copy = new Element[array.count]();
  if (array.count) std::memcpy(static_cast<void*>(copy), source, sizeof(Element) * array.count);
  array.data = copy;
  if constexpr (owns_heap_parts<Element>) {
    for (std::uint64_t i = 0; i < array.count; ++i) deep_copy(copy[i]);
  }
}

}  // namespace devlink::detail
