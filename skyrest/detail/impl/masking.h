#pragma once
// Credentials never reach a log record or the transfer trace: values are masked by the name
// they are stored under, in header lines, key=value pairs (query strings, form bodies,
// presigned URLs) and JSON members.

#include <cstddef>
#include <string>
#include <string_view>

namespace skyrest {

// True for names that hold credentials (token, password, secret, signature, key, code, ...,
// a whole "nonce" or one ending in "_nonce"), compared without regard to letter case.
bool isSecretName(std::string_view name);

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

  // The most letters a secret part may have.
  static constexpr std::size_t kLongestPart = 32;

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

  // A name read letter by letter: whether it holds a secret part so far or is a whole secret
  // name, and whether it is exactly "code".
  class Name {
   public:
    void reset();
    void add(char c);
    bool secret() const;
    bool isCode() const;

   private:
    char tail_[2 * kLongestPart] = {};  // the last letters, lower-cased
    std::size_t tailLength_ = 0;
    std::size_t length_ = 0;
    char head_[8] = {};  // the first letters, lower-cased: enough for the whole secret names
    bool secret_ = false;
  };

  // Hands the letters of a JSON string to a Name as a JSON reader reads them, escapes decoded
  // (the short ones, \uXXXX, a surrogate pair as one character), wherever a piece ends.
  class JsonLetters {
   public:
    void reset();
    void take(char c, Name& name);
    // The string has ended: a high surrogate left without its pair counts on its own.
    void end(Name& name);
    // Whether the byte to come is the one after a backslash.
    bool afterBackslash() const { return state_ == State::Backslash; }

   private:
    void takeEscaped(char c, Name& name);
    void unit(char32_t u, Name& name);
    void flushSurrogate(Name& name);
    static void addCharacter(char32_t c, Name& name);

    // HighSurrogate: high_ waits for its low half, which only an escape can bring.
    enum class State : unsigned char { Plain, HighSurrogate, Backslash, Hex };
    State state_ = State::Plain;
    unsigned char digits_ = 0;
    char32_t unit_ = 0;
    char32_t high_ = 0;  // a high surrogate waiting for its low half
  };

  void step(char c);
  // name=value pairs (and, at a line start in plain text, "Name: value" header fields); true
  // when c was taken.
  bool pairStep(char c);
  // The byte being stepped goes out as it is; bytes that do so one after the other go out as
  // one run.
  void emit(char c);
  void hide();
  void startHiding();
  void flush();

  Where where_ = Where::Text;
  Pair pair_ = Pair::None;
  Name pairName_;
  Name key_;
  JsonLetters keyLetters_;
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
