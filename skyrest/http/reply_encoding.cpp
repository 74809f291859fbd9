#include <skyrest/http/reply_encoding.h>

#include <strings.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace skyrest::http {
namespace {

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The names libcurl undoes with a decoder whose memory does not depend on the reply: identity
// (also "none") undoes nothing.
constexpr std::array<std::string_view, 5> kBoundedEncodings{"gzip", "x-gzip", "deflate", "identity", "none"};

bool bounded(std::string_view name) {
  return std::any_of(kBoundedEncodings.begin(), kBoundedEncodings.end(),
                     [&](std::string_view known) { return sameLetters(name, known); });
}

// The field's value if the line is that field. libcurl matches the name and its colon exactly,
// in any letter case, as here.
bool valueOf(std::string_view line, std::string_view field, std::string_view& value) {
  if (line.size() <= field.size() || line[field.size()] != ':' || !sameLetters(line.substr(0, field.size()), field))
    return false;
  value = line.substr(field.size() + 1);
  return true;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Calls named(name) for each name of a comma-separated list, as libcurl splits it.
template <typename Named>
void forEachName(std::string_view list, Named const& named) {
  while (!list.empty()) {
    std::size_t const comma = std::min(list.find(','), list.size());
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    if (!name.empty()) named(name);
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
}

}  // namespace

void ReplyEncodingCheck::read(char const* data, std::size_t length) {
  std::string_view const line(data, length);
  // A status line starts the next response: an interim one, a redirect's, the proxy's.
  if (line.size() >= 5 && sameLetters(line.substr(0, 5), "HTTP/")) {
    named_ = 0;
    return;
  }
  std::string_view value;
  bool const transfer = valueOf(line, "Transfer-Encoding", value);
  if (!transfer && !(contentDecoded_ && valueOf(line, "Content-Encoding", value))) return;
  forEachName(value, [&](std::string_view name) {
    if (transfer && sameLetters(name, "chunked")) return;  // framing, undone without a decoder
    ++named_;
    if (!bounded(name)) refused_ = true;
  });
  if (named_ > 1) refused_ = true;
}

std::size_t ReplyEncodingCheck::onHeaderLine(char* line, std::size_t size, std::size_t count, void* data) {
  auto* const check = static_cast<ReplyEncodingCheck*>(data);
  std::size_t const length = size * count;
  check->read(line, length);
  // Fewer bytes than offered end the exchange with libcurl's write error.
  return check->refused_ ? 0 : length;
}

}  // namespace skyrest::http
