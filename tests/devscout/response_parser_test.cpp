// The HTTP response-head parser, fed one character at a time.
#include <devscout/response_parser.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The head is kept even after a bad or unfinished parse, holding whatever was stored up to that
// point.
struct Outcome {
  response_parser::result_type result;
  std::size_t at;  // index of the character that gave the result (size() when none did)
  response head;
};

// Uses a fresh parser for each text and stops at its first definite answer, so characters after
// that are never fed. Empty text comes back indeterminate with at 0.
Outcome feed(std::string const& text) {
  response_parser parser;
  Outcome outcome{response_parser::indeterminate, text.size(), {}};
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto const result = parser.consume(outcome.head, text[i]);
    if (result != response_parser::indeterminate) {
      outcome.result = result;
      outcome.at = i;
      return outcome;
    }
  }
  return outcome;
}

// For an indeterminate result the position is not compared, so its at value has no effect.
struct Case {
  const char* name;
  std::string text;
  response_parser::result_type result;
  std::size_t at;  // where the answer comes; npos: at the last character
};

// npos can never be a real index, so it can stand for "the final character" and spare the table
// from counting long texts.
constexpr std::size_t last = std::string::npos;

}  // namespace

TEST(ResponseParser, AnswersEachHeadAtTheRightCharacter) {
  // The cast keeps the byte as it is; where char is signed the parser receives a negative value,
  // which is what the three high-byte cases exercise.
  std::string const high(1, static_cast<char>(0xe9));
  // The status line "HTTP/1.1 200 OK\r\n" fills indexes 0 to 16, so the first header starts at 17:
  // in "ST:a" the colon is at 19 and the a, where a space was due, at 20. Digits are limited by
  // count, not value: 999 passes while 0200 fails at its fourth digit, index 12. The long version
  // likewise fails at its fourth digit, index 8.
  Case const cases[] = {
      {"complete head", "HTTP/1.1 200 OK\r\nST: a\r\nLOCATION: b\r\n\r\n", response_parser::good, last},
      {"headers without the empty line", "HTTP/1.1 200 OK\r\nST: a\r\n", response_parser::indeterminate, last},
      {"no space before the status line's CR", "HTTP/1.1 200\r\n\r\n", response_parser::bad, 12},
      {"empty reason", "HTTP/1.1 200 \r\n\r\n", response_parser::good, last},
      {"no space after a colon", "HTTP/1.1 200 OK\r\nST:a\r\n\r\n", response_parser::bad, 20},
      {"slash in a header name", "HTTP/1.1 200 OK\r\nS/T: a\r\n\r\n", response_parser::bad, 18},
      {"equals sign in a header name", "HTTP/1.1 200 OK\r\nS=T: a\r\n\r\n", response_parser::bad, 18},
      {"lower-case protocol", "http/1.1 200 OK\r\n\r\n", response_parser::bad, 0},
      {"version without a minor", "HTTP/1. 200 OK\r\n\r\n", response_parser::bad, 7},
      {"version without a major", "HTTP/.1 200 OK\r\n\r\n", response_parser::bad, 5},
      {"three status digits", "HTTP/1.1 999 OK\r\n\r\n", response_parser::good, last},
      {"four status digits", "HTTP/1.1 2000 OK\r\n\r\n", response_parser::bad, 12},
      {"four status digits with a leading zero", "HTTP/1.1 0200 OK\r\n\r\n", response_parser::bad, 12},
      {"long version number", "HTTP/1" + std::string(40, '1') + ".1 200 OK\r\n\r\n", response_parser::bad, 8},
      {"high byte in the reason", "HTTP/1.1 200 O" + high + "\r\n\r\n", response_parser::bad, 14},
      {"high byte in a header value", "HTTP/1.1 200 OK\r\nX: " + high + "\r\n\r\n", response_parser::good, last},
      {"high byte in a header name", "HTTP/1.1 200 OK\r\n" + high + ": a\r\n\r\n", response_parser::bad, 17},
      {"control character in a value", "HTTP/1.1 200 OK\r\nX: a\x01\r\n\r\n", response_parser::bad, 21},
      {"continuation before any header", "HTTP/1.1 200 OK\r\n more\r\n\r\n", response_parser::bad, 17},
      {"CR without LF", "HTTP/1.1 200 OK\rX", response_parser::bad, 16},
  };
  for (Case const& c : cases) {
    Outcome const outcome = feed(c.text);
    EXPECT_EQ(outcome.result, c.result) << c.name;
    // For a good head this also proves that the answer did not come before the final LF.
    std::size_t const at = c.at == last ? c.text.size() - 1 : c.at;
    // Skipped for unfinished heads, where feed reports size(), one past the last character.
    if (c.result != response_parser::indeterminate) {
      EXPECT_EQ(outcome.at, at) << c.name;
    }
  }
}

// The repeated ST stays a separate third entry, neither merged with the first nor replacing it, so
// readers of the list choose which one counts.
TEST(ResponseParser, FillsStatusVersionReasonAndHeadersInOrder) {
  Outcome const outcome = feed("HTTP/1.1 200 OK\r\nST: a\r\nLOCATION: b\r\nST: c\r\n\r\nbody");
  ASSERT_EQ(outcome.result, response_parser::good);
  // The status line takes 17 bytes, the headers 7, 13 and 7, which makes 44; the closing CR is at
  // 44 and its LF at 45.
  EXPECT_EQ(outcome.at, 45u);  // bytes after the head are never looked at
  EXPECT_EQ(outcome.head.status, 200);
  EXPECT_EQ(outcome.head.version_major, 1);
  EXPECT_EQ(outcome.head.version_minor, 1);
  EXPECT_EQ(outcome.head.reason, "OK");
  // Stops the test here if entries are lacking, since the lines below index the vector.
  ASSERT_EQ(outcome.head.headers.size(), 3u);
  EXPECT_EQ(outcome.head.headers[0].name, "ST");
  EXPECT_EQ(outcome.head.headers[0].value, "a");
  EXPECT_EQ(outcome.head.headers[1].name, "LOCATION");
  EXPECT_EQ(outcome.head.headers[1].value, "b");
  EXPECT_EQ(outcome.head.headers[2].value, "c");
}

// A continuation line loses its leading blanks and tabs and is joined with nothing in between, so
// "one" and "more" become "onemore". After a colon exactly one space is consumed: of three, two
// remain in the value.
TEST(ResponseParser, FoldedLinesAndExtraSpacesGoIntoTheValue) {
  Outcome const folded = feed("HTTP/1.1 200 OK\r\nX: one\r\n \t more\r\n\r\n");
  ASSERT_EQ(folded.result, response_parser::good);
  ASSERT_EQ(folded.head.headers.size(), 1u);
  EXPECT_EQ(folded.head.headers[0].value, "onemore");

  Outcome const spaced = feed("HTTP/1.1 200 OK\r\nX:   two\r\n\r\n");
  ASSERT_EQ(spaced.result, response_parser::good);
  EXPECT_EQ(spaced.head.headers[0].value, "  two");
}

// The first space ends the version and the second ends a status without digits, which leaves 0. A
// good result therefore does not promise a three-digit status.
TEST(ResponseParser, SpaceRightAfterTheVersionGivesStatusZero) {
  Outcome const outcome = feed("HTTP/1.0  Fine\r\n\r\n");
  ASSERT_EQ(outcome.result, response_parser::good);
  EXPECT_EQ(outcome.head.status, 0);
  EXPECT_EQ(outcome.head.reason, "Fine");
}

TEST(ResponseParser, AfterGoodOnlyLFIsGoodAndResetStartsOver) {
  response_parser parser;
  response head;
  // Stops just short of the last LF, so the next call is the one that completes the head.
  for (char c : std::string("HTTP/1.1 200 OK\r\n\r")) parser.consume(head, c);
  EXPECT_EQ(parser.consume(head, '\n'), response_parser::good);
  // Completing the head does not restart the parser: it goes on expecting an LF, so reuse for
  // another head needs reset().
  EXPECT_EQ(parser.consume(head, '\n'), response_parser::good);
  EXPECT_EQ(parser.consume(head, 'x'), response_parser::bad);
  parser.reset();
  EXPECT_EQ(parser.consume(head, 'H'), response_parser::indeterminate);
}

TEST(ResponseParser, CharacterClasses) {
  EXPECT_TRUE(response_parser::is_char(0));
  EXPECT_TRUE(response_parser::is_char(127));
  EXPECT_FALSE(response_parser::is_char(128));
  // Where char is signed this is -1, otherwise 255; both lie outside 0 to 127, so the result is
  // the same on either platform. The 0x80 check below works alike.
  EXPECT_FALSE(response_parser::is_char(static_cast<char>(0xff)));
  EXPECT_TRUE(response_parser::is_ctl(31));
  EXPECT_TRUE(response_parser::is_ctl(127));
  EXPECT_FALSE(response_parser::is_ctl(' '));
  EXPECT_FALSE(response_parser::is_ctl(static_cast<char>(0x80)));
  int separators = 0;
  for (int c = 0; c < 128; ++c) separators += response_parser::is_tspecial(c) ? 1 : 0;
  // The total catches a character wrongly added to or dropped from the set, which the three single
  // checks after it could miss.
  EXPECT_EQ(separators, 19);
  EXPECT_TRUE(response_parser::is_tspecial('\t'));
  EXPECT_TRUE(response_parser::is_tspecial('"'));
  EXPECT_FALSE(response_parser::is_tspecial('-'));
  EXPECT_TRUE(response_parser::is_digit('0'));
  EXPECT_TRUE(response_parser::is_digit('9'));
  EXPECT_FALSE(response_parser::is_digit('a'));
}
