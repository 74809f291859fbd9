/*
 * Decodes string escapes one byte at a time and passes the resulting bytes to a SecretName.
 * Everything unfinished is kept in the fields, so the text may be cut anywhere, even inside an
 * escape. A high surrogate waits in high_ through the next escape until unit can pair it or
 * flushSurrogate sends it on alone.
 */
#include <skyrest/detail/impl/json_letters.h>

namespace skyrest {

void JsonLetters::takeEscaped(char c, SecretName& name) {
  switch (state_) {
    case State::Plain:
    case State::HighSurrogate:
      if (c == '\\') {
        state_ = State::Backslash;
        return;
      }
      state_ = State::Plain;
      // The waiting surrogate came earlier in the text, so it must go out before this letter.
      flushSurrogate(name);
      name.add(c);
      return;
    case State::Backslash:
      if (c == 'u') {
        state_ = State::Hex;
        digits_ = 0;
        unit_ = 0;
        return;
      }
      state_ = State::Plain;
      flushSurrogate(name);
      name.add(shortEscape(c));
      return;
    case State::Hex: {
      int const digit = hexDigit(c);
      if (digit < 0) {
        // No JSON reader takes this text; the letter counts as it stands.
        state_ = State::Plain;
        takeEscaped(c, name);
        return;
      }
      unit_ = unit_ * 16 + static_cast<char32_t>(digit);
      if (++digits_ < 4) return;
      // Must come before unit(), which may set HighSurrogate; the other order would overwrite
      // that.
      state_ = State::Plain;
      unit(unit_, name);
      return;
    }
  }
}

void JsonLetters::end(SecretName& name) {
  flushSurrogate(name);
  state_ = State::Plain;
}

void JsonLetters::unit(char32_t u, SecretName& name) {
  bool const low = u >= 0xDC00 && u <= 0xDFFF;
  if (high_ != 0 && low) {
    // For example, D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    addCharacter(0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00), name);
    high_ = 0;
    return;
  }
  flushSurrogate(name);
  if (u >= 0xD800 && u <= 0xDBFF) {
    high_ = u;
    state_ = State::HighSurrogate;
    return;
  }
  addCharacter(u, name);
}

void JsonLetters::flushSurrogate(SecretName& name) {
  if (high_ == 0) return;
  addCharacter(high_, name);
  high_ = 0;
}

// As UTF-8, the bytes a reader would store. Secret parts are ASCII: any other character only
// breaks a part, as a raw byte above 127 does.
void JsonLetters::addCharacter(char32_t c, SecretName& name) {
  if (c < 0x80) {
    name.add(static_cast<char>(c));
    return;
  }
  char bytes[4];
  std::size_t count = 0;
  if (c < 0x800) {
    bytes[count++] = static_cast<char>(0xC0 | (c >> 6));
  } else {
    if (c < 0x10000) {
      bytes[count++] = static_cast<char>(0xE0 | (c >> 12));
    } else {
      bytes[count++] = static_cast<char>(0xF0 | (c >> 18));
      bytes[count++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    }
    bytes[count++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  // The last byte carries the low six bits in every longer form: 0xE9 becomes C3 A9.
  bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
  for (std::size_t i = 0; i < count; ++i) name.add(bytes[i]);
}

}  // namespace skyrest
