#pragma once
// Credentials never reach a log record or the transfer trace: values are masked by the name
// they are stored under (secret_names.h), in header lines, key=value pairs (query strings, form
// bodies, presigned URLs) and JSON members, whose names count as a JSON reader reads them
// (json_letters.h).

#include <skyrest/detail/impl/json_letters.h>
#include <skyrest/detail/impl/secret_names.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace skyrest {

// The text with every credential value replaced by "***".
std::string maskCredentials(std::string_view text);

// Masks one text that arrives in pieces (the records of one exchange's transfer trace), as if
// the pieces were one text: a piece may end anywhere, inside a secret's name, right after it,
// inside its value or inside an escape, and the next piece goes on from there. Each piece comes
// back masked on its own; a value cut between two pieces shows as "***" in both. A JSON member's
// name counts as a JSON reader reads it: "sessionToke\u006e" is a secret's name.
class StreamMasker {
 public:
  std::string mask(std::string_view piece);
  // Whether the last piece ended inside a secret value.
  bool insideSecret() const;

 private:
  enum class Where : unsigned char {
    Text,           // outside any JSON string
    HeaderBlanks,   // after "Name:" of a secret header field, before its value
    HeaderValue,    // a secret header field's value, to the end of its line
    String,         // a JSON string, key or value: which one shows after it
    AfterString,    // between a JSON string and what follows it
    ValueStart,     // after a secret key's ":", before its value
    SecretString,   // a secret key's string value
    SecretLiteral,  // a secret key's number or literal
    KeptLiteral,    // the number of a "code" key: a status, not a secret
    Array,          // a secret key's array
    ArrayString,    // a string inside a secret array
  };
  enum class Pair : unsigned char { None, Name, Value };
  enum class Escape : unsigned char { None, Backslash, Hex };

  void step(char c);
  // name=value pairs (and, at a line start in plain text, "Name: value" header fields); true
  // when c was taken.
  bool pairStep(char c);
  bool nameLetter(char c);
  // An escape inside a pair's value in a JSON string.
  void escapeStep(char c);
  void endEscape(char letter);
  // The byte being stepped goes out as it is; bytes that do so one after the other go out as
  // one run.
  void emit(char c);
  void hide();
  void startHiding();
  void flush();

  Where where_ = Where::Text;
  Pair pair_ = Pair::None;
  SecretName pairName_;
  SecretName key_;
  JsonLetters keyLetters_;
  Escape escape_ = Escape::None;
  char held_[6] = {};  // the letters of that escape so far: at most \uXXXX
  std::size_t heldLength_ = 0;
  char32_t heldUnit_ = 0;
  bool lineStart_ = true;
  bool nameAtLineStart_ = false;
  bool escaped_ = false;
  bool keepNumber_ = false;
  bool blankSeen_ = false;
  bool newlineLast_ = false;
  int depth_ = 0;
  bool maskShown_ = false;
  std::string* out_ = nullptr;
  std::string_view piece_;
  std::size_t at_ = 0;                           // the byte being stepped
  std::size_t runFrom_ = std::string_view::npos;  // the run of bytes going out, not yet written
  std::size_t runTo_ = 0;
};

// The URL up to its query or fragment, for log lines.
std::string_view withoutQuery(std::string_view url);

}  // namespace skyrest
