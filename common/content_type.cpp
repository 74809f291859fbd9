/*
 * Translates between content type numbers and MIME texts through one table indexed by the number.
 * Number to text is a bounds-checked lookup; text to number strips the parameters from both sides
 * and takes the first entry that begins with the given media type.
 */
#include <common/content_type.h>

#include <strings.h>

#include <cstring>
#include <string_view>

namespace {

// The position is the CONTENT_TYPE_ID value, so entries must keep the enum's order; slot 0 holds
// the null for CONTENT_TYPE_NONE.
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

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The media type of a Content-Type value: what stands before its parameters, without the blanks
// around it. Servers differ in how they write the parameters ("; charset=utf-8", ";charset=UTF-8").
std::string_view mediaType(std::string_view value) {
  // Without a ";", find gives npos and substr keeps the whole value.
  value = value.substr(0, value.find(';'));
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  return value;
}

}  // namespace

char const* ContentTypeText(CONTENT_TYPE_ID id) {
  int const n = static_cast<int>(id);
  return n > 0 && n < count ? texts[n] : nullptr;
}

CONTENT_TYPE_ID ContentTypeId(char const* text) {
  std::string_view const given = mediaType(text);
  for (int id = 1; id < count; ++id) {
    std::string_view const known = mediaType(texts[id]);
    // Table order decides between several matches: "application/x" gives 7 (xhtml+xml), not 11.
    if (given.size() <= known.size() && ::strncasecmp(known.data(), given.data(), given.size()) == 0)
      return static_cast<CONTENT_TYPE_ID>(id);
  }
  return CONTENT_TYPE_NONE;
}
