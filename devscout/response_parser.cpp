/*
 * A state machine that reads a response head one character per call and writes each piece straight
 * into the caller's record. The state moves from the HTTP/ prefix through version, status and
 * reason to the header lines, which loop until an empty line ends the head. Only the position is
 * kept between calls, so the same record must be passed for every character of one response.
 */
#include <devscout/response_parser.h>

#include <limits>

namespace {

enum state : int {
  http_h = 0,
  http_t1 = 1,
  http_t2 = 2,
  http_p = 3,
  http_slash = 4,
  major_start = 5,
  major_digits = 6,
  minor_start = 7,
  minor_digits = 8,
  status_start = 10,
  reason = 12,
  status_line_lf = 13,
  header_line_start = 14,
  header_lws = 15,
  header_name = 16,
  header_colon_space = 17,
  header_value = 18,
  header_line_lf = 19,
  final_lf = 20,
  // One state per status digit read, so that a fourth digit can be refused.
  status_digit_1 = 21,
  status_digit_2 = 22,
  status_digit_3 = 23,
};

// A version number larger than this is refused rather than overflowing.
constexpr int version_limit = 999;

bool is_printable(int c) { return c >= 0x20 && c < 0x7f; }

bool add_version_digit(int& number, char c) {
  int const digit = c - '0';
  // Checked before multiplying: 99 followed by 9 passes, since (999 - 9) / 10 is 99, while 100
  // followed by 0 is refused.
  if (number > (version_limit - digit) / 10) return false;
  number = number * 10 + digit;
  return true;
}

}  // namespace

response_parser::response_parser() : state_(http_h) {}

// Clears the position only; the next response needs a fresh record as well, or its status digits
// and headers are added to the old ones.
void response_parser::reset() { state_ = http_h; }

bool response_parser::is_char(int c) { return static_cast<unsigned>(c) <= 127; }

bool response_parser::is_ctl(int c) { return static_cast<unsigned>(c) <= 31 || c == 127; }

bool response_parser::is_tspecial(int c) {
  switch (c) {
    case '(': case ')': case '<': case '>': case '@': case ',': case ';': case ':': case '\\':
    case '"': case '/': case '[': case ']': case '?': case '=': case '{': case '}': case ' ':
    case '\t':
      return true;
    default:
      return false;
  }
}

bool response_parser::is_digit(int c) { return c >= '0' && c <= '9'; }

response_parser::result_type response_parser::consume(response& out, char c) {
  auto const next = [this](int state) {
    state_ = state;
    return indeterminate;
  };
  // A refused character leaves the state as it was.
  auto const fail = [] { return bad; };
  // Bytes from 128 up are refused in header names here, but header values keep them, as is_ctl
  // does not count them.
  auto const token_char = [](char ch) { return is_char(ch) && !is_ctl(ch) && !is_tspecial(ch); };

  switch (state_) {
    case http_h:
      return c == 'H' ? next(http_t1) : fail();
    case http_t1:
      return c == 'T' ? next(http_t2) : fail();
    case http_t2:
      return c == 'T' ? next(http_p) : fail();
    case http_p:
      return c == 'P' ? next(http_slash) : fail();
    case http_slash:
      if (c != '/') return fail();
      out.version_major = 0;
      out.version_minor = 0;
      return next(major_start);
    case major_start:
    case major_digits:
      if (is_digit(c)) return add_version_digit(out.version_major, c) ? next(major_digits) : fail();
      // The dot counts only after a digit, so "HTTP/.1" is refused.
      return c == '.' && state_ == major_digits ? next(minor_start) : fail();
    case minor_start:
    case minor_digits:
      if (is_digit(c)) return add_version_digit(out.version_minor, c) ? next(minor_digits) : fail();
      return c == ' ' && state_ == minor_digits ? next(status_start) : fail();
    case status_start:
    case status_digit_1:
    case status_digit_2:
    case status_digit_3:
      if (c == ' ') return next(reason);
      if (!is_digit(c) || state_ == status_digit_3) return fail();
      // The record may come in with a status of its own; never let it overflow.
      if (out.status > (std::numeric_limits<int>::max() - 9) / 10) return fail();
      out.status = out.status * 10 + (c - '0');
      // The three digit states must stay consecutive for this step. "200" builds 2, 20, 200, and a
      // fourth digit is refused above.
      return next(state_ == status_start ? status_digit_1 : state_ + 1);
    case reason:
      if (c == '\r') return next(status_line_lf);
      if (!is_printable(c)) return fail();
      out.reason.push_back(c);
      return indeterminate;
    case status_line_lf:
      return c == '\n' ? next(header_line_start) : fail();
    case header_line_start:
      if (c == '\r') return next(final_lf);
      // A leading blank continues the previous header, so one must exist. The blanks are dropped
      // and no separator is put in: "ab" continued by " cd" becomes "abcd".
      if ((c == ' ' || c == '\t') && !out.headers.empty()) return next(header_lws);
      if (!token_char(c)) return fail();
      out.headers.push_back(header{std::string(1, c), std::string()});
      return next(header_name);
    case header_lws:
      if (c == '\r') return next(header_line_lf);
      if (c == ' ' || c == '\t') return indeterminate;
      if (is_ctl(c)) return fail();
      out.headers.back().value.push_back(c);
      return next(header_value);
    case header_name:
      if (c == ':') return next(header_colon_space);
      if (!token_char(c)) return fail();
      out.headers.back().name.push_back(c);
      return indeterminate;
    case header_colon_space:
      // One space after the colon is required and dropped; further ones stay in the value.
      return c == ' ' ? next(header_value) : fail();
    case header_value:
      if (c == '\r') return next(header_line_lf);
      if (is_ctl(c)) return fail();
      out.headers.back().value.push_back(c);
      return indeterminate;
    case header_line_lf:
      return c == '\n' ? next(header_line_start) : fail();
    case final_lf:
      // The state stays here after good, so reset() must come before another response.
      return c == '\n' ? good : fail();
    default:
      return bad;
  }
}
