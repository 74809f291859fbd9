#include <skyrest/detail/impl/masking.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace skyrest {
namespace {

constexpr std::string_view kMask = "***";

constexpr std::array<std::string_view, 10> secretParts = {
    "token", "pass", "secret", "signature", "key", "code", "presignurl", "authorization", "credential", "salt",
};

// Secret only as the whole name or as its end: a printer's "nonce" and a model file's
// "thumbnail_nonce" are, a request's XX-Nonce and a channel's "nonce_id" are not.
constexpr std::array<std::string_view, 1> secretNames = {"nonce"};
constexpr std::array<std::string_view, 1> secretEnds = {"_nonce"};

// Names are ASCII; a byte above 127 is a name character neither in lower nor upper case.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every byte's classes, looked up once per byte of a text that may be a whole reply body.
enum : std::uint8_t { kName = 1, kLiteral = 2, kPairEnd = 4, kBlank = 8 };

static_assert(secretParts.size() <= 64, "a part is named by one bit of a 64-bit word");
static_assert([] {
  for (std::string_view part : secretParts)
    if (part.size() > StreamMasker::kLongestPart) return false;
  for (std::string_view end : secretEnds)
    if (end.size() > StreamMasker::kLongestPart) return false;
  return true;
}(), "a secret part or end longer than a name's kept tail");

// By its last letter, the parts a name may have just completed.
constexpr std::array<std::uint64_t, 256> kPartsEndingIn = [] {
  std::array<std::uint64_t, 256> parts{};
  for (std::size_t i = 0; i < secretParts.size(); ++i)
    if (!secretParts[i].empty()) parts[static_cast<unsigned char>(secretParts[i].back())] |= std::uint64_t{1} << i;
  return parts;
}();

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

}  // namespace

void StreamMasker::Name::reset() { *this = Name(); }

void StreamMasker::Name::add(char c) {
  char const l = lower(c);
  if (length_ < sizeof head_) head_[length_] = l;
  ++length_;
  if (secret_) return;
  // Only the last letters can still begin a part; the older half goes now and then, not at every
  // letter.
  if (tailLength_ == sizeof tail_) {
    std::memcpy(tail_, tail_ + kLongestPart, kLongestPart);
    tailLength_ = kLongestPart;
  }
  tail_[tailLength_++] = l;
  std::string_view const tail(tail_, tailLength_);
  for (std::uint64_t parts = kPartsEndingIn[static_cast<unsigned char>(l)]; parts != 0; parts &= parts - 1)
    if (tail.ends_with(secretParts[static_cast<std::size_t>(std::countr_zero(parts))])) secret_ = true;
}

void StreamMasker::JsonLetters::reset() { *this = JsonLetters(); }

// Most letters of a reply are no escape: they go on at once.
inline void StreamMasker::JsonLetters::take(char c, Name& name) {
  if (state_ == State::Plain && c != '\\') {
    name.add(c);
    return;
  }
  takeEscaped(c, name);
}

void StreamMasker::JsonLetters::takeEscaped(char c, Name& name) {
  switch (state_) {
    case State::Plain:
    case State::HighSurrogate:
      if (c == '\\') {
        state_ = State::Backslash;
        return;
      }
      state_ = State::Plain;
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
      state_ = State::Plain;
      unit(unit_, name);
      return;
    }
  }
}

void StreamMasker::JsonLetters::end(Name& name) {
  flushSurrogate(name);
  state_ = State::Plain;
}

void StreamMasker::JsonLetters::unit(char32_t u, Name& name) {
  bool const low = u >= 0xDC00 && u <= 0xDFFF;
  if (high_ != 0 && low) {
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

void StreamMasker::JsonLetters::flushSurrogate(Name& name) {
  if (high_ == 0) return;
  addCharacter(high_, name);
  high_ = 0;
}

// As UTF-8, the bytes a reader would store. Secret parts are ASCII: any other character only
// breaks a part, as a raw byte above 127 does.
void StreamMasker::JsonLetters::addCharacter(char32_t c, Name& name) {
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
  bytes[count++] = static_cast<char>(0x80 | (c & 0x3F));
  for (std::size_t i = 0; i < count; ++i) name.add(bytes[i]);
}

bool StreamMasker::Name::isCode() const { return length_ == 4 && std::string_view(head_, 4) == "code"; }

bool StreamMasker::Name::secret() const {
  if (secret_) return true;
  for (std::string_view whole : secretNames)
    if (length_ == whole.size() && length_ <= sizeof head_ && std::string_view(head_, length_) == whole) return true;
  for (std::string_view end : secretEnds)
    if (std::string_view(tail_, tailLength_).ends_with(end)) return true;
  return false;
}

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

bool StreamMasker::pairStep(char c) {
  switch (pair_) {
    case Pair::None: {
      if (!isNameChar(c)) return false;
      pair_ = Pair::Name;
      pairName_.reset();
      pairName_.add(c);
      bool const plain = where_ != Where::String;
      nameAtLineStart_ = plain && lineStart_;
      if (plain) lineStart_ = false;
      emit(c);
      return true;
    }
    case Pair::Name:
      if (isNameChar(c)) {
        pairName_.add(c);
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
      if (isPairValueEnd(c)) {
        pair_ = Pair::None;
        return false;
      }
      hide();
      return true;
  }
  return false;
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

bool isSecretName(std::string_view name) {
  std::string lowered(name.size(), '\0');
  for (std::size_t i = 0; i < name.size(); ++i) lowered[i] = lower(name[i]);
  for (std::string_view part : secretParts)
    if (lowered.find(part) != std::string::npos) return true;
  for (std::string_view whole : secretNames)
    if (lowered == whole) return true;
  for (std::string_view end : secretEnds)
    if (lowered.ends_with(end)) return true;
  return false;
}

std::string maskCredentials(std::string_view text) { return StreamMasker().mask(text); }

std::string_view withoutQuery(std::string_view url) {
  std::size_t const cut = url.find_first_of("?#");
  return cut == std::string_view::npos ? url : url.substr(0, cut);
}

}  // namespace skyrest
