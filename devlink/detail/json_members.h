#pragma once
// libdevlink's rule over the shared member walk (reflection/describe_record.h): members named
// "padding" only keep the host's layout; they have no JSON key and are never read or written.

#include <reflection/describe_record.h>

#include <string_view>
#include <type_traits>

namespace devlink::detail {

using vl::json::described_record;

constexpr bool is_layout_padding(std::string_view name) { return name == "padding"; }

// Calls visit(key, member) for every described member of record but the layout padding, in
// declaration order; the key comes as a string_view, so lookups need not measure it.
template <typename T, typename Visit>
  requires described_record<std::remove_const_t<T>>
void for_each_keyed_member(T& record, Visit&& visit) {
  vl::json::for_each_member<std::remove_const_t<T>>([&](auto member) {
    using Member = decltype(member);
    if constexpr (!is_layout_padding(Member::name)) visit(std::string_view(Member::name), record.*Member::pointer);
  });
}

}  // namespace devlink::detail
