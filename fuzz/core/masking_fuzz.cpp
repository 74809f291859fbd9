// Masking never fails on any text, and a password placed as a form pair anywhere in a text,
// whatever surrounds it, never survives: neither in the text masked whole nor in the same text
// masked as the records of one stream, cut at points the input chooses.
#include <skyrest/detail/impl/masking.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

constexpr std::string_view secret = "Q7sECRETq7";

// A few numbers drawn from the input, so that each input always cuts the same way.
class Draws {
 public:
  explicit Draws(std::string_view input) {
    for (unsigned char c : input) state_ = (state_ ^ c) * 0x100000001b3ull;
  }
  std::uint64_t next() {
    state_ += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

// The text cut into at most eight records at drawn points.
std::vector<std::string_view> records(std::string_view text, Draws& draws) {
  std::vector<std::size_t> cuts;
  std::size_t const count = draws.next() % 8;
  for (std::size_t i = 0; i < count; ++i) cuts.push_back(draws.next() % (text.size() + 1));
  std::sort(cuts.begin(), cuts.end());
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    pieces.push_back(text.substr(from, cut - from));
    from = cut;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view const input(reinterpret_cast<const char*>(data), size);
  (void)skyrest::maskCredentials(input);

  Draws draws(input);
  std::size_t const cut = size == 0 ? 0 : draws.next() % (size + 1);
  std::string text(input.substr(0, cut));
  text += "&password=";
  text += secret;
  text += "&";
  text += input.substr(cut);
  // The fuzzer may put the text in the input itself; the inserted copy must go in any case.
  std::size_t const allowed = occurrences(input, secret);
  if (occurrences(skyrest::maskCredentials(text), secret) > allowed) __builtin_trap();

  skyrest::StreamMasker stream;
  std::string joined;
  for (std::string_view piece : records(text, draws)) joined += stream.mask(piece);
  if (occurrences(joined, secret) > allowed) __builtin_trap();
  return 0;
}
