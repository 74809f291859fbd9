#pragma once
// Release and deep copy of a record's heap parts (strdup strings and new[] arrays, nested
// records and array elements included): the shared walks of skyrest/detail/protocol_reflection/
// with libdevlink's own copy rule for texts.

#include <devlink/detail/records/event.h>
#include <devlink/detail/records/report.h>

#include <skyrest/detail/protocol_reflection/deep_copy.h>
#include <skyrest/detail/protocol_reflection/release.h>

#include <cstring>

namespace devlink::detail {

// A copy keeps every text, the empty one included, as a text of its own; a null text stays null.
struct text_copied_whole {
  static char* copy(char const* text) noexcept { return text ? ::strdup(text) : nullptr; }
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
  vl::json::deep_copy_in_place<text_copied_whole>(value);
}

}  // namespace devlink::detail
