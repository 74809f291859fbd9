#pragma once
// An incremental parser for the status line and headers of an HTTP/1.x response, fed one
// character at a time. It reads no body: parsing ends at the empty line after the headers.

#include <devscout/export.h>

#include <string>
#include <vector>

struct header {
  std::string name;
  std::string value;
};

// Start from an empty record: the parser never resets status, reason or headers.
struct response {
  int status = 0;
  int version_major = 0;
  int version_minor = 0;
  std::string reason;
  std::vector<header> headers;  // in the order received, duplicates included
};

class DEVSCOUT_API response_parser {
 public:
  enum result_type { good = 0, bad = 1, indeterminate = 2 };

  response_parser();
  void reset();
  // good once the empty line after the headers is complete, bad for a character a
  // well-formed head cannot have there (the state is left as it was), indeterminate while
  // more is needed. Status codes of more than three digits and version numbers above 999
  // are refused.
  result_type consume(response& out, char c);

  // The character is passed as its promoted char value, so bytes 128-255 arrive negative:
  // they are neither characters nor control characters.
  static bool is_char(int c);
  static bool is_ctl(int c);
  // The separators of RFC 2616, space and horizontal tab included.
  static bool is_tspecial(int c);
  static bool is_digit(int c);

 private:
  int state_;
};
