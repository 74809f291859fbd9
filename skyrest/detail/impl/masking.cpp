#include <skyrest/detail/impl/masking.h>

#include <array>
#include <cctype>

namespace skyrest {
namespace {

constexpr std::string_view kMask = "***";

constexpr std::array<std::string_view, 9> secretParts = {
    "token", "pass", "secret", "signature", "key", "code", "presignurl", "authorization", "credential",
};

constexpr std::size_t kLongestPart = [] {
  std::size_t longest = 0;
  for (std::string_view part : secretParts) longest = part.size() > longest ? part.size() : longest;
  return longest;
}();

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '[' || c == ']';
}

// Characters of a JSON number or literal.
bool isLiteralChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool isPairValueEnd(char c) {
  switch (c) {
    case '&': case '\r': case '\n': case ' ': case '\t': case '"': case '\'': case ';': case ',':
    case '<': case '>': case '\\':
      return true;
    default:
      return false;
  }
}

bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void StreamMasker::Name::reset() { *this = Name(); }

void StreamMasker::Name::add(char c) {
  char const l = lower(c);
  if (length_ < sizeof head_) head_[length_] = l;
  ++length_;
  if (secret_) return;
  if (tail_.size() == kLongestPart) tail_.erase(0, 1);
  tail_ += l;
  std::string_view const tail(tail_);
  for (std::string_view part : secretParts)
    if (tail.ends_with(part)) secret_ = true;
}

bool StreamMasker::Name::isCode() const {
  return length_ == 4 && std::string_view(head_, sizeof head_) == "code";
}

void StreamMasker::emit(char c) {
  *out_ += c;
  maskShown_ = false;
}

// One byte of a secret value: the value shows as one mask per piece.
void StreamMasker::hide() {
  if (maskShown_) return;
  out_->append(kMask);
  maskShown_ = true;
}

// A secret value begins: its mask shows even when the value turns out empty.
void StreamMasker::startHiding() {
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
          escaped_ = false;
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
        if (!escaped_ && c == '"') {
          pair_ = Pair::None;
          emit(c);
          where_ = Where::AfterString;
          blankSeen_ = false;
          return;
        }
        if (!escaped_ && (c == '\r' || c == '\n')) {
          // No JSON string holds a bare line break: this quote opened none.
          pair_ = Pair::None;
          where_ = Where::Text;
          continue;
        }
        key_.add(c);
        escaped_ = !escaped_ && c == '\\';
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
  maskShown_ = false;
  // A piece that starts outside everything starts a line (a trace record does).
  if (where_ == Where::Text && pair_ == Pair::None) lineStart_ = true;
  for (char c : piece) step(c);
  out_ = nullptr;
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
  return false;
}

std::string maskCredentials(std::string_view text) { return StreamMasker().mask(text); }

std::string_view withoutQuery(std::string_view url) {
  std::size_t const cut = url.find_first_of("?#");
  return cut == std::string_view::npos ? url : url.substr(0, cut);
}

}  // namespace skyrest
