#pragma once
// What may stand in an MQTT topic. A device or model id can come from a LAN reply: a "/" would
// add levels, "+" and "#" are wildcards that widen a subscription, and a CR or LF breaks the
// line it is logged or sent on. A broker takes only valid UTF-8 of at most 65,535 bytes and
// ends the connection of a client that publishes or subscribes to anything else, so such a
// part must not reach a topic either. (A NUL ends the C text, so it cannot hide a second part.)

#include <cstddef>
#include <string_view>

inline constexpr std::size_t kLongestTopic = 65535;

namespace topic_detail {

// Control characters: C0, DEL and C1.
constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point that begins at text[at], and its length in bytes; 0 when the bytes there are
// no UTF-8 a broker accepts (overlong forms, surrogates, beyond U+10FFFF, cut short).
constexpr std::size_t decodeOne(std::string_view text, std::size_t at, char32_t& point) {
  auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  unsigned char const lead = byte(0);
  std::size_t length = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
    point = (point << 6) | (byte(i) & 0x3F);
  }
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

}  // namespace topic_detail

// Whether a text may stand as one level of a topic.
constexpr bool topicPartAllowed(std::string_view part) {
  for (std::size_t at = 0; at < part.size();) {
    char32_t point = 0;
    std::size_t const length = topic_detail::decodeOne(part, at, point);
    if (length == 0 || topic_detail::isControl(point) || point == '/' || point == '+' || point == '#') return false;
    at += length;
  }
  return true;
}

// Whether a whole topic is short enough for a broker.
constexpr bool topicLengthAllowed(std::string_view topic) { return topic.size() <= kLongestTopic; }
