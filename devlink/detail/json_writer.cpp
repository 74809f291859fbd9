/*
 * Appends numbers and texts to the caller's string for the write_value overloads, which add the
 * brackets, commas and keys around them. Nothing already in the string is changed.
 */
#include <devlink/detail/json_writer.h>

namespace devlink::detail {

namespace {

// The short escapes JSON has; other control bytes become \u00XX.
char short_escape(unsigned char byte) {
  switch (byte) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\f': return 'f';
    case '\r': return 'r';
    default: return 0;
  }
}

bool needs_escape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

}  // namespace

void write_decimal(std::string& out, bool negative, std::uint64_t magnitude) {
  // Twenty digits fit the largest magnitude, 18446744073709551615. They are filled from the back,
  // and the do-while gives 0 its one digit.
  char digits[20];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) out += '-';
  out.append(first, digits + sizeof digits);
}

void write_text(std::string& out, char const* text) {
  if (!text) {
    out += "null";
    return;
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  char const* run = text;
  for (char const* p = text; *p; ++p) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // byte.
    auto const byte = static_cast<unsigned char>(*p);
    if (!needs_escape(byte)) continue;
    // For a"b this flushes a, the escape follows, and b waits for the final append.
    out.append(run, p);
    run = p + 1;
    out += '\\';
    if (char const letter = short_escape(byte)) {
      out += letter;
    } else {
      out += "u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  out.append(run);
  out += '"';
}

}  // namespace devlink::detail
