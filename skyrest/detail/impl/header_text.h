#pragma once
// Values that go into header lines must not be able to start a new line or end the text.

#include <string_view>

namespace skyrest {

inline bool isSafeHeaderText(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace skyrest
