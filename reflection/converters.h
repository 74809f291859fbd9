#pragma once
// json_to_value: one JSON value into one record member, chosen by the member's type. A
// converter never throws for a fault of the value: it logs (within the lines its read may write,
// log.h), leaves the member as its rule says, and returns whether the member received a
// converted value. Only running out of memory, or of the read's budget (read_budget.h), leaves a
// converter as an exception, for the record reader to clean up after. Every block a converter
// allocates is counted into the budget before it is allocated.

#include <reflection/json_record.h>
#include <reflection/log.h>
#include <reflection/member_kinds.h>
#include <reflection/numbers.h>
#include <reflection/read_budget.h>
#include <reflection/record_arena.h>

#include <boost/json/error.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vl::json {

template <typename T>
bool json_to_value(boost::json::value const& value, T& member);

namespace detail {

inline int kind_number(boost::json::value const& value) { return static_cast<int>(value.kind()); }

inline void log_refused(boost::json::error error, boost::json::value const& value,
                        source_loc const& where) {
  if (!take_refusal(level_enum::err)) return;
  boost::system::error_code const code = error;
  log_line(level_enum::err, where, "json_to_value failed,errno={1}, msg={0},kind={2}",
           code.message(), code.value(), kind_number(value));
}

inline bool read_text(boost::json::value const& value, char*& member) {
  if (!value.is_string()) {
    log_refused(boost::json::error::not_string, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  auto const& text = value.get_string();
  // Either copy ends at an embedded NUL, as a C text must.
  if (record_arena* const arena = record_arena::current()) {
    member = arena->copy_text(text.c_str());
    return true;
  }
  charge(heap_block(text.size() + 1));
  // A failed copy stores null.
  member = ::strdup(text.c_str());
  return true;
}

inline bool read_text(boost::json::value const& value, std::string& member) {
  if (!value.is_string()) {
    log_refused(boost::json::error::not_string, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  auto const& text = value.get_string();
  // Beyond the 15 characters a string holds in itself it takes a block.
  if (text.size() > 15) charge(heap_block(text.size() + 1));
  member.assign(text.data(), text.size());
  return true;
}

inline bool read_bool(boost::json::value const& value, bool& member) {
  if (!value.is_bool()) {
    log_refused(boost::json::error::not_bool, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  member = value.get_bool();
  return true;
}

inline bool read_color(boost::json::value const& value, PackedColor& member) {
  if (!value.is_array()) {
    log_refused(boost::json::error::not_array, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  auto const& items = value.get_array();
  // Fewer than three items is refused before any item is looked at.
  if (items.size() < 3) {
    log_refused(boost::json::error::size_mismatch, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  std::size_t const channels = items.size() == 4 ? 4 : 3;
  for (std::size_t i = 0; i < channels; ++i) {
    if (items[i].is_int64()) continue;
    // Only integer literals that fit int64 are channels: 3.0, 2.5 and 2^64 are refused as
    // inexact numbers, anything else as not a number. The kind logged is the colour's own.
    log_refused(items[i].is_number() ? boost::json::error::not_exact : boost::json::error::not_number,
                value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  auto const channel = [&](std::size_t i) { return static_cast<std::uint8_t>(items[i].get_int64()); };
  // Only four items supply an alpha byte; three (or five and more) leave it 0.
  std::uint8_t const alpha = channels == 4 ? channel(3) : 0;
  member = make_packed_color(alpha, channel(0), channel(1), channel(2));
  return true;
}

// The block is sized by the JSON array itself and counted before it is allocated. Pointer and
// count are stored before any item is read, so an item that fails (or an exception) leaves a
// member the release code can walk.
template <typename T>
bool read_array(boost::json::value const& value, ArrayWrapper<T>& member) {
  if (!value.is_array()) {
    log_refused(boost::json::error::not_array, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  auto const& items = value.get_array();
  if (record_arena* const arena = record_arena::current()) {
    member.data = arena->new_block<T>(items.size());
  } else {
    charge_elements(items.size(), sizeof(T));
    member.data = new T[items.size()]();
  }
  member.count = items.size();
  // A refused item leaves its slot as the block started it (0, null, a fresh record).
  for (std::size_t i = 0; i < items.size(); ++i) json_to_value(items[i], member.data[i]);
  return true;
}

// Makes room in a list for count elements in all. While records are read into an arena, a list
// of a MiB or more gets room for at least 32 MiB: malloc's threshold for mapping a block of its
// own never rises above that, so the block is mapped and given back to the system when the list
// goes, rather than left in the heap of the thread that read it. Only the pages the elements
// fill take memory, and only those are counted.
template <typename T, typename A>
void make_room(std::vector<T, A>& list, std::size_t count) {
  if (list.capacity() >= count) return;
  charge_elements(count, sizeof(T));
  constexpr std::size_t large = std::size_t{1} << 20;
  constexpr std::size_t always_mapped = std::size_t{32} << 20;
  if (record_arena::current() && count >= large / sizeof(T) && count < always_mapped / sizeof(T) + 1)
    list.reserve(always_mapped / sizeof(T) + 1);
  else
    list.reserve(count);
}

template <typename T, typename A>
bool read_list(boost::json::value const& value, std::vector<T, A>& member) {
  if (!value.is_array()) {
    log_refused(boost::json::error::not_array, value, VL_JSON_HERE("json_to_value"));
    return false;
  }
  auto const& items = value.get_array();
  make_room(member, items.size());
  member.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) json_to_value(items[i], member[i]);
  return true;
}

}  // namespace detail

template <typename T>
bool json_to_value(boost::json::value const& value, T& member) {
  if constexpr (std::is_same_v<T, char*>) {
    return detail::read_text(value, member);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return detail::read_text(value, member);
  } else if constexpr (std::is_same_v<T, bool>) {
    return detail::read_bool(value, member);
  } else if constexpr (number_member<T>) {
    return detail::read_number(value, member);
  } else if constexpr (std::is_same_v<T, PackedColor>) {
    return detail::read_color(value, member);
  } else if constexpr (is_array_wrapper<T>) {
    return detail::read_array(value, member);
  } else if constexpr (is_vector<T>) {
    return detail::read_list(value, member);
  } else if constexpr (described_record<T>) {
    // A record member takes the reader's result even when the value was not an object: it is
    // then the fresh record of its type.
    member = detail::read_record<T>(value);
    return true;
  } else {
    static_assert(sizeof(T) == 0, "this member type has no JSON reader");
  }
}

}  // namespace vl::json
