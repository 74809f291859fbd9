#pragma once
// The server's answer to a call's request, made up from the input: a status and a content type
// picked from tables (200 and JSON most often, so that most replies reach the envelope), extra
// header lines, a body framed by length, by the connection's end or in one chunk; or no answer
// at all, or bytes that are the whole answer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace callfuzz {

struct MadeUpReply {
  std::string bytes;
  // The status of the final reply, when the bytes say it for sure: a record reaches the host
  // only after a 200. None for raw bytes and for interim statuses, after which the body may
  // hold any final reply.
  std::optional<int> finalStatus;
};

// framing: bits 0-2 how the body leaves (0-3 with Content-Length, 4 ended by the close,
// 5 chunked, 6 no answer, 7 rest is the raw answer); bit 3 the rest starts with header lines
// that end with an empty line ("\n" between lines).
inline MadeUpReply makeUpReply(std::uint8_t framing, std::uint8_t statusPick, std::uint8_t typePick,
                               std::string_view rest) {
  static constexpr int statuses[] = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200,
                                     100, 201, 204, 206, 301, 302, 304, 400, 401, 403, 404, 429, 500, 502, 503, 999};
  static constexpr char const* types[] = {
      "application/json", "application/json; charset=UTF-8", "application/json;charset=utf-8", "APPLICATION/JSON",
      "application/j",    "text/html",                       "text/plain",                     "application/x-www-form-urlencoded",
      "application/octet-stream", "", nullptr, nullptr};
  MadeUpReply reply;
  unsigned const how = framing & 7u;
  if (how == 6) return reply;
  if (how == 7) {
    reply.bytes.assign(rest);
    return reply;
  }
  std::string extra;
  if (framing & 8u) {
    std::size_t const end = rest.find("\n\n");
    std::string_view const lines = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    for (std::size_t at = 0; at < lines.size();) {
      std::size_t const stop = std::min(lines.find('\n', at), lines.size());
      extra.append(lines.substr(at, stop - at)).append("\r\n");
      at = stop + 1;
    }
  }
  int const status = statuses[statusPick % std::size(statuses)];
  if (status >= 200) reply.finalStatus = status;
  std::string& out = reply.bytes;
  out = "HTTP/1.1 " + std::to_string(status) + " Made Up\r\n";
  if (char const* type = types[typePick % std::size(types)]) out.append("Content-Type: ").append(type).append("\r\n");
  out += extra;
  if (how <= 3) out += "Content-Length: " + std::to_string(rest.size()) + "\r\n";
  if (how == 4) out += "Connection: close\r\n";
  if (how == 5) out += "Transfer-Encoding: chunked\r\n";
  out += "\r\n";
  if (how == 5) {
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", rest.size());
    if (!rest.empty()) out.append(size).append(rest).append("\r\n");
    out += "0\r\n\r\n";
  } else {
    out += rest;
  }
  return reply;
}

}  // namespace callfuzz
