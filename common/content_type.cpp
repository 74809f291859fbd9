#include <common/content_type.h>

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr char const* texts[] = {
    nullptr,
    "text/html; charset=UTF-8",
    "text/plain; charset=UTF-8",
    "text/xml",
    "image/gif",
    "image/jpeg",
    "image/png",
    "application/xhtml+xml",
    "application/json; charset=UTF-8",
    "application/pdf",
    "application/msword",
    "application/x-www-form-urlencoded",
    "application/octet-stream",
};
constexpr int count = sizeof(texts) / sizeof(texts[0]);

}  // namespace

char const* ContentTypeText(CONTENT_TYPE_ID id) {
  int const n = static_cast<int>(id);
  return n > 0 && n < count ? texts[n] : nullptr;
}

CONTENT_TYPE_ID ContentTypeId(char const* text) {
  std::size_t const n = std::strlen(text);
  for (int id = 1; id < count; ++id) {
    std::size_t const m = std::min(n, std::strlen(texts[id]));
    if (::strncasecmp(texts[id], text, m) == 0) return static_cast<CONTENT_TYPE_ID>(id);
  }
  return CONTENT_TYPE_NONE;
}
