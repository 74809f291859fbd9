/*
 * Checks StatusText, which maps a number to a phrase: the listed HTTP codes give a reason phrase,
 * and the other sampled numbers give libcurl's text for the same value.
 */
#include <common/status_text.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

TEST(StatusText, ReasonPhrases) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {100, "Continue"},
      {200, "OK"},
      {203, "Non-Authoritative Information"},
      {226, "IM Used"},
      {302, "Found"},
      {308, "Permanent Redirect"},
      {404, "Not Found"},
      {413, "Request Entity Too Large"},
      {414, "Request URI Too Long"},
      {416, "Requested Range Not Satisfiable"},
      {418, "I'm a teapot"},
      {422, "Unprocessable Entity"},
      {451, "Unavailable For Legal Reasons"},
      {511, "Network Authentication Required"},
  };
  for (auto const& c : cases) EXPECT_STREQ(StatusText(c.code), c.text) << c.code;
}

TEST(StatusText, OtherCodesAreLibcurlsText) {
  // 306, 419, 509 and 512 look like HTTP codes but have no phrase here, so they must fall through
  // to libcurl just as 0 or -1 does.
  for (int code : {0, 7, 22, 60, 99, -1, -1000, 306, 419, 509, 512, 10001})
    EXPECT_STREQ(StatusText(code), curl_easy_strerror(static_cast<CURLcode>(code))) << code;
}
