#pragma once
// The arguments of one call, read from a slice of the input. Numbers, texts (or a null
// pointer), counts that may be negative, and the host records a call takes, filled member by
// member through their description, arrays that may be null with a count above 0 included.
// Everything a call is given lives as long as this object; an exhausted slice reads as zeros.

#include <reflection/array_wrapper.h>
#include <reflection/describe_record.h>
#include <reflection/member_kinds.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace callfuzz {

class CallArguments {
 public:
  CallArguments(std::uint8_t const* data, std::size_t size) : at_(data), end_(data + size) {}
  CallArguments(CallArguments const&) = delete;
  CallArguments& operator=(CallArguments const&) = delete;

  std::uint8_t byte() { return at_ < end_ ? *at_++ : 0; }
  bool flag() { return (byte() & 1) != 0; }

  template <typename T>
  T number() {
    static_assert(std::is_integral_v<T>);
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<std::make_unsigned_t<T>>(byte()) << (8 * i);
    return static_cast<T>(value);
  }

  // Null for 0xFF; otherwise up to 63 bytes, cut at the first NUL as the call reads it.
  char const* text() {
    std::uint8_t const head = byte();
    if (head == 0xFF) return nullptr;
    std::size_t length = head & 0x3F;
    if (length > static_cast<std::size_t>(end_ - at_)) length = static_cast<std::size_t>(end_ - at_);
    texts_.emplace_back(reinterpret_cast<char const*>(at_), length);
    at_ += length;
    return texts_.back().c_str();
  }

  // A count of elements from -4 to 11.
  int count() { return static_cast<int>(byte() % 16) - 4; }

  // count elements, or null when the input says so (whatever the count); never read by a call
  // that refuses the count.
  template <typename T>
  T* array(int count) {
    if (flag()) return nullptr;
    auto& block = keep<T>(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (T& element : block) fill(element);
    return block.empty() ? placeholder<T>() : block.data();
  }

  // A host record filled member by member.
  template <typename T>
  T& record() {
    auto& block = keep<T>(1);
    fill(block.front());
    return block.front();
  }

  template <typename T>
  void fill(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      value = flag();
    } else if constexpr (std::is_integral_v<T>) {
      value = number<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
      value = static_cast<T>(number<std::int32_t>()) / 16;
    } else if constexpr (std::is_same_v<T, char const*>) {
      value = text();
    } else if constexpr (std::is_same_v<T, char*>) {
      value = const_cast<char*>(text());
    } else if constexpr (vl::json::is_array_wrapper<T>) {
      using Element = std::remove_cv_t<std::remove_pointer_t<decltype(value.data)>>;
      int const n = count();
      value.count = static_cast<std::uint64_t>(n < 0 ? 0 : n);
      value.data = array<Element>(n);
    } else if constexpr (vl::json::described_record<T>) {
      vl::json::for_each_member<T>([&](auto member) { fill(value.*member.pointer); });
    } else {
      // A plain host record the reflection does not describe (a control order's mapping entry).
      boost::pfr::for_each_field(value, [&](auto& field) { fill(field); });
    }
  }

 private:
  template <typename T>
  std::vector<T>& keep(std::size_t count) {
    auto block = std::make_shared<std::vector<T>>(count);
    blocks_.push_back(block);
    return *block;
  }
  // A non-null address for an array of no elements, which a call must not read.
  template <typename T>
  T* placeholder() {
    return &keep<T>(1).front();
  }

  std::uint8_t const* at_;
  std::uint8_t const* end_;
  std::deque<std::string> texts_;
  std::vector<std::shared_ptr<void>> blocks_;
};

}  // namespace callfuzz
