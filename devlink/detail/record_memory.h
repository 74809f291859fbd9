#pragma once
// Release and deep copy of a record's heap parts (strdup strings and new[] arrays, nested
// records and array elements included): the shared walks of reflection/ with libdevlink's own
// copy rule for texts and blockless arrays.

#include <devlink/detail/records/event.h>
#include <devlink/detail/records/report.h>

#include <reflection/deep_copy.h>
#include <reflection/release.h>

#include <cstring>

namespace devlink::detail {

// A copy keeps every text, the empty one included, as a text of its own; a null text stays null.
// An array without a block is empty, whatever its count says (a host-made record may hold one).
struct copy_rule {
  static char* copy(char const* text) noexcept { return text ? ::strdup(text) : nullptr; }
  static constexpr bool blockless_array_is_empty = true;
};

// Frees every string and array and leaves the pointers null and the counts 0, so a second
// release finds nothing left.
template <typename T>
void release(T& value) noexcept {
  vl::json::free_memory(value);
}

// Replaces every string and array, which still point into someone else's record, by a copy.
// An array gets a new block even when it is empty. What cannot be copied for lack of memory is
// left null or empty, never shared with the original.
template <typename T>
void deep_copy(T& value) noexcept {
  vl::json::deep_copy_in_place<copy_rule>(value);
}

}  // namespace devlink::detail
