#pragma once
// deep_copy_in_place: turns a member-by-member copy of a record into an independent copy. Every
// non-empty text becomes a strdup copy (empty and null texts become null), every ArrayWrapper
// gets a new block of the same count whose elements are copied and then deep-copied the same
// way, nested records likewise; numbers are left as they are. Nothing the record pointed to
// before is freed: it belongs to the record it was copied from.
//
// Records handed to the host hold only numbers, colours, texts, arrays and nested records;
// members that own storage of their own (std::string, std::vector) cannot be copied as plain
// memory and are refused at compile time.

#include <skyrest/detail/protocol_reflection/member_kinds.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace vl::json {

template <typename T>
void deep_copy_in_place(T& value) noexcept {
  if constexpr (std::is_same_v<T, char*>) {
    // A failed strdup leaves the member null.
    value = (value && *value) ? ::strdup(value) : nullptr;
  } else if constexpr (is_array_wrapper<T>) {
    using element = std::remove_cv_t<std::remove_pointer_t<decltype(value.data)>>;
    element const* source = value.data;
    // Without memory for the block the member is left empty, so it points at nothing it does
    // not own and a later release is still safe.
    element* block = new (std::nothrow) element[value.count]();
    if (!block) {
      value.data = nullptr;
      value.count = 0;
      return;
    }
    for (std::uint64_t i = 0; i < value.count && source; ++i) {
      block[i] = source[i];
      deep_copy_in_place(block[i]);
    }
    value.data = block;
  } else if constexpr (described_record<T>) {
    static_assert(detail::checked_record<T>);
    for_each_member<T>([&](auto member) { deep_copy_in_place(value.*member.pointer); });
  } else {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>,
                  "a record copied as plain memory may hold only numbers, colours, texts, arrays "
                  "and nested records");
  }
}

}  // namespace vl::json
