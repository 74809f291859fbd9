#include <skyrest/detail/impl/masking.h>

#include <array>
#include <cstdint>

namespace skyrest {
namespace {

constexpr std::string_view kMask = "***";

// Every byte's classes, looked up once per byte of a text that may be a whole reply body.
enum : std::uint8_t { kName = 1, kLiteral = 2, kPairEnd = 4, kBlank = 8 };

constexpr std::array<std::uint8_t, 256> kClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    bool const alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (alnum || c == '_' || c == '-' || c == '.' || c == '[' || c == ']') classes[c] |= kName;
    if (alnum || c == '+' || c == '-' || c == '.') classes[c] |= kLiteral;
  }
  for (char c : {'&', '\r', '\n', ' ', '\t', '"', '\'', ';', ',', '<', '>', '\\'})
    classes[static_cast<unsigned char>(c)] |= kPairEnd;
  for (char c : {' ', '\t', '\r', '\n'}) classes[static_cast<unsigned char>(c)] |= kBlank;
  return classes;
}();

bool is(char c, std::uint8_t what) { return (kClasses[static_cast<unsigned char>(c)] & what) != 0; }

bool isNameChar(char c) { return is(c, kName); }

// Characters of a JSON number or literal.
bool isLiteralChar(char c) { return is(c, kLiteral); }

bool isPairValueEnd(char c) { return is(c, kPairEnd); }

bool isJsonBlank(char c) { return is(c, kBlank); }

}  // namespace

void StreamMasker::emit(char) {
  if (runFrom_ == std::string_view::npos) runFrom_ = at_;
  runTo_ = at_ + 1;
  maskShown_ = false;
}

void StreamMasker::flush() {
  if (runFrom_ == std::string_view::npos) return;
  out_->append(piece_.substr(runFrom_, runTo_ - runFrom_));
  runFrom_ = std::string_view::npos;
}

// One byte of a secret value: the value shows as one mask per piece.
void StreamMasker::hide() {
  flush();
  if (maskShown_) return;
  out_->append(kMask);
  maskShown_ = true;
}

// A secret value begins: its mask shows even when the value turns out empty.
void StreamMasker::startHiding() {
  flush();
  out_->append(kMask);
  maskShown_ = true;
}

// A letter of a pair's name; false when c is none. Most bytes of a text pass here: it is built
// into each caller, as it was when it stood in pairStep alone.
[[gnu::always_inline]] inline bool StreamMasker::nameLetter(char c) {
  if (!isNameChar(c)) return false;
  if (pair_ == Pair::None) {
    pair_ = Pair::Name;
    pairName_.reset();
    bool const plain = where_ != Where::String;
    nameAtLineStart_ = plain && lineStart_;
    if (plain) lineStart_ = false;
  }
  pairName_.add(c);
  return true;
}

bool StreamMasker::pairStep(char c) {
  switch (pair_) {
    case Pair::None:
      if (!nameLetter(c)) return false;
      emit(c);
      return true;
    case Pair::Name:
      if (nameLetter(c)) {
        emit(c);
        return true;
      }
      pair_ = Pair::None;
      if (!pairName_.secret()) return false;
      if (c == ':' && nameAtLineStart_) {
        emit(c);
        where_ = Where::HeaderBlanks;
        return true;
      }
      if (c == '=') {
        emit(c);
        startHiding();
        pair_ = Pair::Value;
        return true;
      }
      return false;
    case Pair::Value:
      // In a JSON string a URL's "/" may come as "\/": what ends the value is the letter an
      // escape stands for, not its backslash.
      if (where_ == Where::String && (c == '\\' || escape_ != Escape::None)) {
        escapeStep(c);
        return true;
      }
      if (isPairValueEnd(c)) {
        pair_ = Pair::None;
        return false;
      }
      hide();
      return true;
  }
  return false;
}

// The letters of an escape in a value are held until the letter it stands for is known; they
// may come in two pieces.
void StreamMasker::escapeStep(char c) {
  held_[heldLength_++] = c;
  switch (escape_) {
    case Escape::None:
      escape_ = Escape::Backslash;
      return;
    case Escape::Backslash:
      if (c == 'u') {
        escape_ = Escape::Hex;
        heldUnit_ = 0;
        return;
      }
      endEscape(shortEscape(c));
      return;
    case Escape::Hex:
      heldUnit_ = heldUnit_ * 16 + static_cast<char32_t>(hexDigit(c));
      if (heldLength_ < sizeof held_) return;
      // Any letter outside ASCII is part of a value.
      endEscape(heldUnit_ < 0x80 ? static_cast<char>(heldUnit_) : 'x');
      return;
  }
}

void StreamMasker::endEscape(char letter) {
  escape_ = Escape::None;
  if (!isPairValueEnd(letter)) {
    heldLength_ = 0;
    hide();
    return;
  }
  // The escape ends the value and goes out as it stands. The letters after its backslash are
  // read as plain text would read them: they may begin the next pair's name.
  flush();
  out_->append(held_, heldLength_);
  maskShown_ = false;
  pair_ = Pair::None;
  for (std::size_t i = 1; i < heldLength_; ++i)
    if (!nameLetter(held_[i])) pair_ = Pair::None;
  heldLength_ = 0;
}

void StreamMasker::step(char c) {
  // A state that ends at c hands c on to the state it returns to.
  for (;;) {
    switch (where_) {
      case Where::Text:
        if (pairStep(c)) return;
        emit(c);
        if (c == '"') {
          where_ = Where::String;
          key_.reset();
          keyLetters_.reset();
          return;
        }
        lineStart_ = c == '\n';
        return;

      case Where::HeaderBlanks:
        if (c == ' ' || c == '\t') {
          emit(c);
          return;
        }
        startHiding();
        where_ = Where::HeaderValue;
        continue;

      case Where::HeaderValue:
        if (c == '\r' || c == '\n') {
          where_ = Where::Text;
          continue;
        }
        hide();
        return;

      case Where::String:
        if (escape_ == Escape::Hex && hexDigit(c) < 0) {
          // A "\u" that no JSON reader takes: its letters were the value's.
          escape_ = Escape::None;
          heldLength_ = 0;
          hide();
        }
        // Its content may hold name=value pairs (a URL); a key's name decides over its value.
        if (!keyLetters_.afterBackslash() && c == '"') {
          keyLetters_.end(key_);
          pair_ = Pair::None;
          emit(c);
          where_ = Where::AfterString;
          blankSeen_ = false;
          return;
        }
        if (!keyLetters_.afterBackslash() && (c == '\r' || c == '\n')) {
          // No JSON string holds a bare line break: this quote opened none.
          pair_ = Pair::None;
          where_ = Where::Text;
          continue;
        }
        keyLetters_.take(c, key_);
        if (!pairStep(c)) emit(c);
        return;

      case Where::AfterString:
        if (isJsonBlank(c)) {
          emit(c);
          blankSeen_ = true;
          newlineLast_ = c == '\n';
          return;
        }
        if (c == ':') {
          emit(c);
          where_ = key_.secret() ? Where::ValueStart : Where::Text;
          keepNumber_ = key_.isCode();
          return;
        }
        // It was a value; what follows is plain text again.
        where_ = Where::Text;
        if (blankSeen_) lineStart_ = newlineLast_;
        continue;

      case Where::ValueStart:
        if (isJsonBlank(c)) {
          emit(c);
          return;
        }
        if (c == '"') {
          emit(c);
          startHiding();
          where_ = Where::SecretString;
          escaped_ = false;
          return;
        }
        if (c == '[') {
          where_ = Where::Array;
          depth_ = 0;
          continue;
        }
        if (isLiteralChar(c)) {
          // The reply envelope's numeric "code" is a status, not a secret.
          if (keepNumber_) {
            where_ = Where::KeptLiteral;
            continue;
          }
          startHiding();
          where_ = Where::SecretLiteral;
          return;
        }
        // An object (its members are judged by their own names), or no JSON value at all.
        where_ = Where::Text;
        continue;

      case Where::SecretString:
      case Where::ArrayString:
        if (escaped_) {
          escaped_ = false;
          hide();
          return;
        }
        if (c == '"') {
          emit(c);
          where_ = where_ == Where::SecretString ? Where::Text : Where::Array;
          return;
        }
        escaped_ = c == '\\';
        hide();
        return;

      case Where::SecretLiteral:
        if (isLiteralChar(c)) {
          hide();
          return;
        }
        where_ = Where::Text;
        continue;

      case Where::KeptLiteral:
        if (isLiteralChar(c)) {
          emit(c);
          return;
        }
        where_ = Where::Text;
        continue;

      case Where::Array:
        // Every string of a secret array is masked; brackets, separators and pairs as in text.
        if (pair_ == Pair::None && (c == '[' || c == ']')) {
          emit(c);
          if (c == '[') ++depth_;
          if (c == ']' && --depth_ <= 0) where_ = Where::Text;
          return;
        }
        if (pairStep(c)) return;
        emit(c);
        if (c == '"') {
          startHiding();
          where_ = Where::ArrayString;
          escaped_ = false;
          return;
        }
        lineStart_ = c == '\n';
        return;
    }
  }
}

std::string StreamMasker::mask(std::string_view piece) {
  std::string out;
  out.reserve(piece.size() + kMask.size());
  out_ = &out;
  piece_ = piece;
  maskShown_ = false;
  // A piece that starts outside everything starts a line (a trace record does).
  if (where_ == Where::Text && pair_ == Pair::None) lineStart_ = true;
  for (at_ = 0; at_ < piece.size(); ++at_) step(piece[at_]);
  flush();
  out_ = nullptr;
  piece_ = {};
  return out;
}

bool StreamMasker::insideSecret() const {
  switch (where_) {
    case Where::HeaderBlanks:
    case Where::HeaderValue:
    case Where::ValueStart:
    case Where::SecretString:
    case Where::SecretLiteral:
    case Where::Array:
    case Where::ArrayString:
      return true;
    default:
      return pair_ == Pair::Value;
  }
}

std::string maskCredentials(std::string_view text) { return StreamMasker().mask(text); }

std::string_view withoutQuery(std::string_view url) {
  std::size_t const cut = url.find_first_of("?#");
  return cut == std::string_view::npos ? url : url.substr(0, cut);
}

}  // namespace skyrest
