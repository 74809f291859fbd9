/*
 * Turns a reply's ETag header into bare upper-case text that can be compared directly with a hex
 * MD5.
 */
#include <skyrest/transfer/transfer_etag.h>

#include <strings.h>

#include <cctype>

namespace skyrest::http {

std::string getEtag(HeaderMap const& headers) {
  // lower_bound stops at the next greater name when there is no ETag, so the name is compared
  // again.
  auto const found = headers.lower_bound("ETag");
  if (found == headers.end() || strcasecmp(found->first.c_str(), "ETag") != 0) return {};
  std::string tag = found->second;
  while (!tag.empty() && tag.back() == '"') tag.pop_back();
  std::size_t start = 0;
  while (start < tag.size() && tag[start] == '"') ++start;
  tag.erase(0, start);
  for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tag;
}

}  // namespace skyrest::http
