#pragma once
// deep_copy_in_place: turns a member-by-member copy of a record into an independent copy. Every
// text becomes a strdup copy as the copy rule says, every ArrayWrapper gets a new block of the
// same count whose elements are copied and then deep-copied the same way, nested records
// likewise; numbers and fixed arrays of numbers are left as they are. Nothing the record
// pointed to before is freed: it belongs to the record it was copied from.
//
// The copy rule is the caller's own. The default, empty_text_becomes_null, turns empty and null
// texts into null and copies an array with a count but no block as that many fresh elements. A rule is a type with
// `static char* copy(char const* text) noexcept`, null when the copy could not be made, and
// may say `static constexpr bool blockless_array_is_empty = true;` to copy such an array as an
// empty one instead.
//
// Records handed to the host hold only numbers, colours, texts, arrays and nested records;
// members that own storage of their own (std::string, std::vector) cannot be copied as plain
// memory and are refused at compile time.

#include <reflection/member_kinds.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace vl::json {

struct empty_text_becomes_null {
  static char* copy(char const* text) noexcept { return (text && *text) ? ::strdup(text) : nullptr; }
};

namespace detail {
template <typename Rule>
constexpr bool blockless_array_is_empty() {
  if constexpr (requires { Rule::blockless_array_is_empty; }) {
    return Rule::blockless_array_is_empty;
  } else {
    return false;
  }
}
}  // namespace detail

// Whatever runs out of memory on the way leaves its member null or empty, never pointing at
// the original's storage, so releasing the copy later is always safe.
template <typename CopyRule = empty_text_becomes_null, typename T>
void deep_copy_in_place(T& value) noexcept {
  if constexpr (std::is_same_v<T, char*>) {
    value = CopyRule::copy(value);
  } else if constexpr (is_array_wrapper<T>) {
    using element = std::remove_cv_t<std::remove_pointer_t<decltype(value.data)>>;
    static_assert(std::is_trivially_copyable_v<element>,
                  "array elements are copied as plain memory before their own copy");
    element const* source = value.data;
    if constexpr (detail::blockless_array_is_empty<CopyRule>()) {
      if (!source) value.count = 0;
    }
    // Without memory for the block the member is left empty, so it points at nothing it does
    // not own and a later release is still safe.
    element* block = new (std::nothrow) element[value.count]();
    if (!block) {
      value.data = nullptr;
      value.count = 0;
      return;
    }
    // Otherwise a null block with a count copies as that many fresh elements.
    if (source && value.count) {
      std::memcpy(static_cast<void*>(block), source, sizeof(element) * value.count);
      for (std::uint64_t i = 0; i < value.count; ++i) deep_copy_in_place<CopyRule>(block[i]);
    }
    value.data = block;
  } else if constexpr (described_record<T>) {
    static_assert(detail::checked_record<T>);
    for_each_member<T>([&](auto member) { deep_copy_in_place<CopyRule>(value.*member.pointer); });
  } else {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || is_fixed_number_array<T>,
                  "a record copied as plain memory may hold only numbers, colours, texts, arrays "
                  "and nested records");
  }
}

}  // namespace vl::json
