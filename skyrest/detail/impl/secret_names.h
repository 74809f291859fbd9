#pragma once
// The one rule for which names hold credentials, as the masking of log records and of the
// transfer trace reads them: letter by letter, wherever a record ends.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace skyrest {

// True for names that hold credentials (token, password, secret, signature, key, code, cookie,
// ..., a whole "nonce" or one ending in "_nonce"), compared without regard to letter case.
bool isSecretName(std::string_view name);

// A name read letter by letter: whether it holds a secret part so far or is a whole secret
// name, and whether it is exactly "code".
class SecretName {
 public:
  // The most letters a secret part may have, and a whole secret name.
  static constexpr std::size_t kLongestPart = 32;
  static constexpr std::size_t kLongestWholeName = 8;

  void reset() { *this = SecretName(); }
  void add(char c);
  bool secret() const;
  bool isCode() const;

 private:
  static constexpr std::array<std::string_view, 11> kParts = {
      "token",         "pass",       "secret", "signature", "key",    "code", "presignurl",
      "authorization", "credential", "salt",   "cookie",
  };
  static_assert(kParts.size() <= 64, "a part is named by one bit of a 64-bit word");
  static_assert(std::all_of(kParts.begin(), kParts.end(),
                            [](std::string_view part) { return !part.empty() && part.size() <= kLongestPart; }),
                "a secret part empty or longer than a name's kept tail");

  // Names are ASCII; a byte above 127 is a name character neither in lower nor upper case.
  static constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

  // By its last letter, the parts a name may have just completed.
  static constexpr std::array<std::uint64_t, 256> kPartsEndingIn = [] {
    std::array<std::uint64_t, 256> parts{};
    for (std::size_t i = 0; i < kParts.size(); ++i)
      parts[static_cast<unsigned char>(kParts[i].back())] |= std::uint64_t{1} << i;
    return parts;
  }();

  char tail_[2 * kLongestPart] = {};  // the last letters, lower-cased
  std::size_t tailLength_ = 0;
  std::size_t length_ = 0;
  char head_[kLongestWholeName] = {};  // the first letters, lower-cased
  bool secret_ = false;
};

// Every letter of every name in a reply comes here: it stays inline.
inline void SecretName::add(char c) {
  char const l = lower(c);
  if (length_ < sizeof head_) head_[length_] = l;
  ++length_;
  if (secret_) return;
  // Only the last letters can still begin a part; the older half goes now and then, not at every
  // letter.
  if (tailLength_ == sizeof tail_) {
    std::memcpy(tail_, tail_ + kLongestPart, kLongestPart);
    tailLength_ = kLongestPart;
  }
  tail_[tailLength_++] = l;
  std::string_view const tail(tail_, tailLength_);
  for (std::uint64_t parts = kPartsEndingIn[static_cast<unsigned char>(l)]; parts != 0; parts &= parts - 1)
    if (tail.ends_with(kParts[static_cast<std::size_t>(std::countr_zero(parts))])) secret_ = true;
}

}  // namespace skyrest
