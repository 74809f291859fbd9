#pragma once
// The letters of a JSON string as a JSON reader reads them: escapes decoded (the short ones,
// \uXXXX, a surrogate pair as one character), wherever a piece of the text ends.

#include <skyrest/detail/impl/secret_names.h>

namespace skyrest {

// The letter a short JSON escape stands for; what follows a backslash in no valid escape counts
// as itself.
constexpr char shortEscape(char c) {
  switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;  // '"', '\\', '/'
  }
}

constexpr int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hands the letters of a JSON string to a SecretName as a JSON reader stores them.
class JsonLetters {
 public:
  void reset() { *this = JsonLetters(); }
  void take(char c, SecretName& name);
  // The string has ended: a high surrogate left without its pair counts on its own.
  void end(SecretName& name);
  // Whether the byte to come is the one after a backslash.
  bool afterBackslash() const { return state_ == State::Backslash; }

 private:
  void takeEscaped(char c, SecretName& name);
  void unit(char32_t u, SecretName& name);
  void flushSurrogate(SecretName& name);
  static void addCharacter(char32_t c, SecretName& name);

  // HighSurrogate: high_ waits for its low half, which only an escape can bring.
  enum class State : unsigned char { Plain, HighSurrogate, Backslash, Hex };
  State state_ = State::Plain;
  unsigned char digits_ = 0;
  char32_t unit_ = 0;
  char32_t high_ = 0;  // a high surrogate waiting for its low half
};

// Most letters of a reply are no escape: they go on at once.
inline void JsonLetters::take(char c, SecretName& name) {
  if (state_ == State::Plain && c != '\\') {
    name.add(c);
    return;
  }
  takeEscaped(c, name);
}

}  // namespace skyrest
