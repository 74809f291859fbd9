#include <skyrest/detail/impl/masking.h>

#include <array>
#include <cctype>

namespace skyrest {
namespace {

constexpr std::string_view kMask = "***";

constexpr std::array<std::string_view, 10> secretParts = {
    "token", "pass", "secret", "signature", "key", "code", "presignurl", "authorization", "credential", "salt",
};

// Secret only as the whole name: a printer's "nonce" is, a request's XX-Nonce is not.
constexpr std::array<std::string_view, 1> secretNames = {"nonce"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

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

// Index one past the closing quote of the JSON string that starts at open (or the end).
std::size_t endOfString(std::string_view text, std::size_t open) {
  std::size_t i = open + 1;
  while (i < text.size()) {
    if (text[i] == '\\') {
      i += 2;
      continue;
    }
    if (text[i] == '"') return i + 1;
    ++i;
  }
  return text.size();
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  return i;
}

class Masker {
 public:
  explicit Masker(std::string_view text) : text_(text) { out_.reserve(text.size()); }

  std::string run(MaskCarry start = MaskCarry::None) {
    bool lineStart = start == MaskCarry::None;
    std::size_t i = resume(start);
    while (i < text_.size()) {
      char const c = text_[i];
      if (lineStart && isNameChar(c)) {
        std::size_t const next = headerLine(i);
        lineStart = false;
        if (next != i) {
          i = next;
          continue;
        }
      }
      if (c == '"') {
        i = jsonString(i);
        continue;
      }
      if (isNameChar(c)) {
        i = pair(i);
        continue;
      }
      out_ += c;
      lineStart = c == '\n';
      ++i;
    }
    return std::move(out_);
  }

 MaskCarry carry() const { return carry_; }

 private:
  // The rest of a secret value that began in the previous piece.
  std::size_t resume(MaskCarry start) {
    std::size_t i = 0;
    switch (start) {
      case MaskCarry::None:
        return 0;
      case MaskCarry::PairValue:
        while (i < text_.size() && !isPairValueEnd(text_[i])) ++i;
        break;
      case MaskCarry::HeaderValue:
        while (i < text_.size() && text_[i] != '\r' && text_[i] != '\n') ++i;
        break;
      case MaskCarry::StringValue:
        return restOfString(0);
      case MaskCarry::AnyValue:
        return secretValue(0);
    }
    if (i > 0) out_.append(kMask);
    if (i == text_.size()) carry_ = start;
    return i;
  }

  // Masks a secret string's content from i on; the closing quote is kept.
  std::size_t restOfString(std::size_t i) {
    while (i < text_.size() && text_[i] != '"') i += text_[i] == '\\' ? 2 : 1;
    out_.append(kMask);
    if (i >= text_.size()) {
      carry_ = MaskCarry::StringValue;
      return text_.size();
    }
    out_ += '"';
    return i + 1;
  }

  // "Name: value" at the start of a line; returns i unchanged when it is not a secret field.
  std::size_t headerLine(std::size_t i) {
    std::size_t j = i;
    while (j < text_.size() && isNameChar(text_[j])) ++j;
    if (j >= text_.size() || text_[j] != ':' || !isSecretName(text_.substr(i, j - i))) return i;
    out_.append(text_.substr(i, j + 1 - i));
    ++j;
    while (j < text_.size() && (text_[j] == ' ' || text_[j] == '\t')) out_ += text_[j++];
    while (j < text_.size() && text_[j] != '\r' && text_[j] != '\n') ++j;
    out_.append(kMask);
    if (j == text_.size()) carry_ = MaskCarry::HeaderValue;
    return j;
  }

  // name=value anywhere: a query, a form body, a URL inside a JSON text.
  std::size_t pair(std::size_t i) {
    std::size_t j = i;
    while (j < text_.size() && isNameChar(text_[j])) ++j;
    std::string_view const name = text_.substr(i, j - i);
    out_.append(name);
    if (j < text_.size() && text_[j] == '=' && isSecretName(name)) {
      out_ += '=';
      ++j;
      while (j < text_.size() && !isPairValueEnd(text_[j])) ++j;
      out_.append(kMask);
      if (j == text_.size()) carry_ = MaskCarry::PairValue;
    }
    return j;
  }

  std::size_t jsonString(std::size_t open) {
    std::size_t const close = endOfString(text_, open);
    std::size_t const after = skipBlanks(text_, close);
    bool const isKey = close <= text_.size() && after < text_.size() && text_[after] == ':' &&
                       close > open + 1 && text_[close - 1] == '"';
    if (!isKey) {
      // A value string: its content may still hold name=value pairs (a presigned URL).
      out_ += '"';
      std::size_t const contentEnd = (close > open + 1 && text_[close - 1] == '"') ? close - 1 : close;
      out_.append(Masker(text_.substr(open + 1, contentEnd - open - 1)).pairsOnly());
      if (contentEnd != close) out_ += '"';
      return close;
    }
    std::string_view const name = text_.substr(open + 1, close - open - 2);
    // Even a key is not trusted to be free of name=value pairs.
    out_ += '"';
    out_.append(Masker(name).pairsOnly());
    out_.append(text_.substr(close - 1, after + 1 - (close - 1)));
    if (!isSecretName(name)) return after + 1;
    keepNumber_ = equalsIgnoringCase(name, "code");
    return secretValue(after + 1);
  }

  // The value of a secret member, from just after its ":".
  std::size_t secretValue(std::size_t i) {
    std::size_t const value = skipBlanks(text_, i);
    out_.append(text_.substr(i, value - i));
    if (value >= text_.size()) {
      carry_ = MaskCarry::AnyValue;
      return value;
    }
    char const v = text_[value];
    if (v == '"') {
      out_ += '"';
      return restOfString(value + 1);
    }
    if (v == '{') return value;  // the members inside are judged by their own names
    if (v == '[') return maskArray(value);
    // A number or literal. The reply envelope's numeric "code" is a status, not a secret.
    std::size_t end = value;
    while (end < text_.size() && isLiteralChar(text_[end])) ++end;
    if (end == value) return value;  // not a JSON value at all: scanned as plain text
    if (keepNumber_) {
      out_.append(text_.substr(value, end - value));
    } else {
      out_.append(kMask);
    }
    return end;
  }

  // Every string of a secret array is masked; the brackets and separators stay.
  std::size_t maskArray(std::size_t open) {
    int depth = 0;
    std::size_t i = open;
    while (i < text_.size()) {
      char const c = text_[i];
      if (c == '"') {
        out_ += '"';
        out_.append(kMask);
        out_ += '"';
        i = endOfString(text_, i);
        continue;
      }
      if (c == '[' || c == ']') {
        out_ += c;
        ++i;
        if (c == '[') ++depth;
        if (c == ']' && --depth == 0) break;
        continue;
      }
      if (isNameChar(c)) {
        i = pair(i);
        continue;
      }
      out_ += c;
      ++i;
    }
    return i;
  }

  std::string pairsOnly() {
    std::size_t i = 0;
    while (i < text_.size()) {
      if (isNameChar(text_[i])) {
        i = pair(i);
      } else {
        out_ += text_[i++];
      }
    }
    return std::move(out_);
  }

  std::string_view text_;
  std::string out_;
  MaskCarry carry_ = MaskCarry::None;
  bool keepNumber_ = false;
};

}  // namespace

bool isSecretName(std::string_view name) {
  std::string lower(name.size(), '\0');
  for (std::size_t i = 0; i < name.size(); ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  for (std::string_view part : secretParts)
    if (lower.find(part) != std::string::npos) return true;
  for (std::string_view whole : secretNames)
    if (lower == whole) return true;
  return false;
}

std::string maskCredentials(std::string_view text) { return Masker(text).run(); }

std::string maskCredentials(std::string_view text, MaskCarry& carry) {
  Masker masker(text);
  std::string out = masker.run(carry);
  carry = masker.carry();
  return out;
}

std::string_view withoutQuery(std::string_view url) {
  std::size_t const cut = url.find_first_of("?#");
  return cut == std::string_view::npos ? url : url.substr(0, cut);
}

}  // namespace skyrest
