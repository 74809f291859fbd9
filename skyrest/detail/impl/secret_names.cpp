#include <skyrest/detail/impl/secret_names.h>

namespace skyrest {
namespace {

// Secret only as the whole name or as its end: a printer's "nonce" and a model file's
// "thumbnail_nonce" are, a request's XX-Nonce and a channel's "nonce_id" are not.
constexpr std::array<std::string_view, 1> kWholeNames = {"nonce"};
constexpr std::array<std::string_view, 1> kEnds = {"_nonce"};

static_assert(std::all_of(kWholeNames.begin(), kWholeNames.end(),
                          [](std::string_view name) { return name.size() <= SecretName::kLongestWholeName; }),
              "a whole secret name longer than a name's kept head");
static_assert(std::all_of(kEnds.begin(), kEnds.end(),
                          [](std::string_view end) { return end.size() <= SecretName::kLongestPart; }),
              "a secret end longer than a name's kept tail");

}  // namespace

bool SecretName::isCode() const { return length_ == 4 && std::string_view(head_, 4) == "code"; }

bool SecretName::secret() const {
  if (secret_) return true;
  for (std::string_view whole : kWholeNames)
    if (length_ == whole.size() && length_ <= sizeof head_ && std::string_view(head_, length_) == whole) return true;
  for (std::string_view end : kEnds)
    if (std::string_view(tail_, tailLength_).ends_with(end)) return true;
  return false;
}

bool isSecretName(std::string_view name) {
  SecretName read;
  for (char c : name) read.add(c);
  return read.secret();
}

}  // namespace skyrest
