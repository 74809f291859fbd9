#pragma once
// The code word of an event: the code in the low 26 bits and a category bit.

#include <cstdint>

namespace skyrest {

inline constexpr std::int32_t kCodeMask = 0x3FFFFFF;
inline constexpr std::int32_t kCategoryLow = 0x08000000;   // code below 100
inline constexpr std::int32_t kCategoryHigh = 0x20000000;  // code of 100 and above
// The server's code for an invalid token, and the local answer when no token is held.
inline constexpr int kTokenExpired = 10001;

constexpr std::int32_t codeWord(int code) {
  return (code & kCodeMask) | (code > 99 ? kCategoryHigh : kCategoryLow);
}

// Server codes of a 200 reply in the event-only senders always carry the high category.
constexpr std::int32_t serverCodeWord(int code) { return (code & kCodeMask) | kCategoryHigh; }

constexpr bool isTokenExpired(std::int32_t word) { return (word & kCodeMask) == kTokenExpired; }

}  // namespace skyrest
