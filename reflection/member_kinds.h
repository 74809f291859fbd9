#pragma once
// The kinds of member a record may hold, as the reader, writer, release and copy tell them apart.

#include <reflection/array_wrapper.h>
#include <reflection/describe_record.h>
#include <reflection/packed_color.h>

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace vl::json {

template <typename T>
inline constexpr bool is_array_wrapper = false;
template <typename T>
inline constexpr bool is_array_wrapper<ArrayWrapper<T>> = true;

template <typename T>
inline constexpr bool is_vector = false;
template <typename T, typename A>
inline constexpr bool is_vector<std::vector<T, A>> = true;

// Integer members read from JSON numbers. Plain char is left out: it is a character, not a number.
template <typename T>
concept integer_member = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                         !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> &&
                         !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
                         !std::is_same_v<T, wchar_t>;

template <typename T>
concept number_member = integer_member<T> || std::is_floating_point_v<T>;

// A fixed run of numbers inside the record itself (std::array or a plain array): it owns no
// storage, so a release or a copy has nothing to do for it.
template <typename T>
inline constexpr bool is_fixed_number_array = false;
template <typename E, std::size_t N>
inline constexpr bool is_fixed_number_array<std::array<E, N>> = std::is_arithmetic_v<E>;
template <typename E, std::size_t N>
inline constexpr bool is_fixed_number_array<E[N]> = std::is_arithmetic_v<E>;

}  // namespace vl::json
