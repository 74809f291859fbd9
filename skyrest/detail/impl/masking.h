#pragma once
// Credentials never reach a log record or the transfer trace: values are masked by the name
// they are stored under, in header lines, key=value pairs (query strings, form bodies,
// presigned URLs) and JSON members.

#include <string>
#include <string_view>

namespace skyrest {

// True for names that hold credentials (token, password, secret, signature, key, code, ...),
// compared without regard to letter case.
bool isSecretName(std::string_view name);

// The text with every credential value replaced by "***".
std::string maskCredentials(std::string_view text);

// Where a piece of a longer stream (a transfer trace record) ended: inside a secret value of
// this kind, so that the next piece starts masked.
enum class MaskCarry { None, PairValue, HeaderValue, StringValue, AnyValue };

// The same for one piece of a stream; carry is read on entry and updated for the next piece.
std::string maskCredentials(std::string_view text, MaskCarry& carry);

// The URL up to its query or fragment, for log lines.
std::string_view withoutQuery(std::string_view url);

}  // namespace skyrest
