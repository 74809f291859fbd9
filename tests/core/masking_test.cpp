// Credentials are masked wherever they appear in a log or trace text; everything else stays.
#include <skyrest/detail/impl/masking.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using skyrest::maskCredentials;

struct Case {
  char const* text;
  char const* expected;
};

TEST(Masking, SecretValuesAreReplacedAndTheRestIsKept) {
  Case const cases[] = {
      // header fields, any letter case, the whole value
      {"XX-Token: abc.def\r\nXX-Nonce: n1\r\n", "XX-Token: ***\r\nXX-Nonce: n1\r\n"},
      {"xx-signature:ABCDEF\n", "xx-signature:***\n"},
      {"Authorization: Bearer s3cr3t\r\n", "Authorization: ***\r\n"},
      {"Proxy-Authorization: Basic dXNlcjpwYXNz", "Proxy-Authorization: ***"},
      // request lines and presigned URLs
      {"GET /v3/public/getoauthToken?code=OAUTH123 HTTP/1.1\r\n",
       "GET /v3/public/getoauthToken?code=*** HTTP/1.1\r\n"},
      {"PUT /obj?X-Amz-Credential=AK%2F1&X-Amz-Signature=f00d&X-Amz-Expires=60 HTTP/1.1",
       "PUT /obj?X-Amz-Credential=***&X-Amz-Signature=***&X-Amz-Expires=60 HTTP/1.1"},
      // form bodies
      {"account=u%40x&password=hunter2&type=1", "account=u%40x&password=***&type=1"},
      {"verification_code=123456&user_nickname=n", "verification_code=***&user_nickname=n"},
      // JSON bodies both ways, nested and with escapes
      {R"({"token":"t0k","user":{"id":1,"password" : "p\"w"}})",
       R"({"token":"***","user":{"id":1,"password" : "***"}})"},
      {R"({"code":1,"msg":"ok","data":{"tmpSecretKey":"sk","sessionToken":"st","region":"r"}})",
       R"({"code":1,"msg":"ok","data":{"tmpSecretKey":"***","sessionToken":"***","region":"r"}})"},
      {R"({"preSignUrl":"https://h/p?q-signature=abc","name":"f"})", R"({"preSignUrl":"***","name":"f"})"},
      {R"({"url":"https://h/p?X-Amz-Signature=abc&a=b"})", R"({"url":"https://h/p?X-Amz-Signature=***&a=b"})"},
      {R"({"keys":["k1","k2"],"pin":1234,"apiKey":5678})", R"({"keys":["***","***"],"pin":1234,"apiKey":***})"},
      // names that end in "_nonce" are a nonce's; the request's nonce header is not
      {R"({"md5":"m","thumbnail_nonce":"n1","sliceparse_nonce":"n2","nonce_id":3})",
       R"({"md5":"m","thumbnail_nonce":"***","sliceparse_nonce":"***","nonce_id":3})"},
      {"GET /p?thumbnail_nonce=n1&id=2 HTTP/1.1\r\nXX-Nonce: n3\r\n",
       "GET /p?thumbnail_nonce=***&id=2 HTTP/1.1\r\nXX-Nonce: n3\r\n"},
      // a record cut in the middle of a secret value
      {R"({"token":"abc)", R"({"token":"***)"},
      // nothing to mask
      {"POST /portal/index/reason HTTP/1.1\r\nXX-Version: V3.0.0\r\n\r\n",
       "POST /portal/index/reason HTTP/1.1\r\nXX-Version: V3.0.0\r\n\r\n"},
      {"", ""},
  };
  for (Case const& c : cases) EXPECT_EQ(maskCredentials(c.text), c.expected) << c.text;
}

// A cookie identifies the user's session as a token does: both header fields, whole.
TEST(Masking, CookieFieldsAreMaskedLikeTheOtherCredentialFields) {
  Case const cases[] = {
      {"Set-Cookie: sid=s3ss10n; Path=/; HttpOnly\r\nContent-Type: text/plain\r\n",
       "Set-Cookie: ***\r\nContent-Type: text/plain\r\n"},
      {"set-cookie:sid=s3ss10n\n", "set-cookie:***\n"},
      {"GET /p HTTP/1.1\r\nCookie: sid=s3ss10n; lang=en\r\nAccept: */*\r\n",
       "GET /p HTTP/1.1\r\nCookie: ***\r\nAccept: */*\r\n"},
  };
  for (Case const& c : cases) EXPECT_EQ(maskCredentials(c.text), c.expected) << c.text;
}

// A member's name counts as a JSON reader reads it, escapes decoded.
TEST(Masking, EscapedNamesAreReadAsTheJsonReaderReadsThem) {
  Case const cases[] = {
      {R"({"sessionToke\u006e":"st","region":"r"})", R"({"sessionToke\u006e":"***","region":"r"})"},
      {R"({"\u0074\u004F\u006bEN":"t","pass\u0077ord":"p"})", R"({"\u0074\u004F\u006bEN":"***","pass\u0077ord":"***"})"},
      {R"({"thumbnail\u005fnonce":"n","non\u0063e":"n"})", R"({"thumbnail\u005fnonce":"***","non\u0063e":"***"})"},
      // a character outside the basic plane, written as a surrogate pair, before and after a part
      {R"({"\ud83d\ude00_nonce":"n","key\uD83D\uDE00":"k"})", R"({"\ud83d\ude00_nonce":"***","key\uD83D\uDE00":"***"})"},
      // a high surrogate without its pair does not swallow the escape after it
      {R"({"\ud800\u0074oken":"t"})", R"({"\ud800\u0074oken":"***"})"},
      // "\\" is a backslash: the "u0074" after it is plain letters, and "nonce" is no longer whole
      {R"({"\\u0074oken":"v","\/nonce":"w","cod\u0065":1})", R"({"\\u0074oken":"v","\/nonce":"w","cod\u0065":1})"},
      {R"({"x\"token":"t","to\nken":"v"})", R"({"x\"token":"***","to\nken":"v"})"},
  };
  for (Case const& c : cases) EXPECT_EQ(maskCredentials(c.text), c.expected) << c.text;
}

// Inside a JSON string a pair's value ends at the letter an escape stands for, not at its
// backslash: servers write a URL's "/" as "\/".
TEST(Masking, AnEscapeInsideAValueBelongsToTheValue) {
  Case const cases[] = {
      {R"({"url":"https:\/\/h\/p?token=ab\/SECRET&Signature=cd\/SECRET2"})",
       R"({"url":"https:\/\/h\/p?token=***&Signature=***"})"},
      {R"({"u":"?X-Amz-Credential=AK\u002F1\/2&X-Amz-Expires=60"})", R"({"u":"?X-Amz-Credential=***&X-Amz-Expires=60"})"},
      {R"({"u":"?key=\ud83d\ude00k&id=1","v":"?code=\b\f1"})", R"({"u":"?key=***&id=1","v":"?code=***"})"},
      // an escape that stands for a letter ending a value ends it, and shows as it was written
      {R"({"u":"?token=ab\u0026id=1","v":"say \"code=1\" now","w":"pass=a\\b","x":"key=a\nb"})",
       R"({"u":"?token=***\u0026id=1","v":"say \"code=***\" now","w":"pass=***\\b","x":"key=***\nb"})"},
      // the letters after such a backslash are read as before: they may begin the next pair
      {R"({"u":"code=1\u0026token=2\nkey=3"})", R"({"u":"code=***\u0026token=***\nkey=***"})"},
      // a "\u" that no reader takes is the value's, up to what ends it
      {R"({"u":"token=ab\u00zz&id=1","v":"pass=\u12"})", R"({"u":"token=***&id=1","v":"pass=***"})"},
      // outside a JSON string there is no escape: a backslash ends a value as ever
      {"token=ab\\/cd&id=1", "token=***\\/cd&id=1"},
  };
  for (Case const& c : cases) EXPECT_EQ(maskCredentials(c.text), c.expected) << c.text;
}

// Wherever a record ends inside such a value, even inside an escape, no letter of the secret
// shows, and an escape that ends the value reaches the joined records whole.
TEST(Masking, NoCutLetsAnEscapedLetterOfAValueThrough) {
  struct Text {
    std::string_view text;
    std::string_view joined;  // every record masked, joined, with the masks of a cut value as one
  } const texts[] = {
      {R"({"u":"?token=QZ\/QZ\u0051\/&a=b"})", R"({"u":"?token=***&a=b"})"},
      {R"({"u":"?pass=QZ\u005A\ud83d\ude00Q\u0026a=b"})", R"({"u":"?pass=***\u0026a=b"})"},
      {R"({"u":"?code=QZ\"a=b"})", R"({"u":"?code=***\"a=b"})"},
  };
  auto const oneMask = [](std::string text) {
    for (std::size_t at = text.find("******"); at != std::string::npos; at = text.find("******")) text.erase(at, 3);
    return text;
  };
  for (Text const& t : texts) {
    ASSERT_EQ(maskCredentials(t.text), t.joined);
    for (std::size_t i = 0; i <= t.text.size(); ++i) {
      for (std::size_t j = i; j <= t.text.size(); ++j) {
        skyrest::StreamMasker stream;
        std::string masked = stream.mask(t.text.substr(0, i));
        masked += stream.mask(t.text.substr(i, j - i));
        masked += stream.mask(t.text.substr(j));
        ASSERT_EQ(masked.find_first_of("QZ"), std::string::npos) << t.text << " cut at " << i << " and " << j;
        ASSERT_EQ(oneMask(masked), t.joined) << t.text << " cut at " << i << " and " << j;
      }
    }
  }
}

// A trace record may end in the middle of a secret; the next record of the stream starts masked.
TEST(Masking, ASecretCutBetweenPiecesIsMaskedInBoth) {
  struct Split {
    char const* first;
    char const* second;
    char const* expected;  // both pieces masked, joined
  } const cases[] = {
      {"account=a&password=hun", "ter2&type=1", "account=a&password=***|***&type=1"},
      {R"({"token":"abc)", R"(def","id":1})", R"({"token":"***|***","id":1})"},
      {R"({"token":)", R"( "abc","id":1})", R"({"token":| "***","id":1})"},
      {"XX-Token: ab", "cd\r\nXX-Nonce: n", "XX-Token: ***|***\r\nXX-Nonce: n"},
      {R"({"id":1,)", R"("token":"x"})", R"({"id":1,|"token":"***"})"},
  };
  for (Split const& c : cases) {
    skyrest::StreamMasker stream;
    std::string const first = stream.mask(c.first);
    std::string const second = stream.mask(c.second);
    EXPECT_EQ(first + "|" + second, c.expected) << c.first;
    EXPECT_FALSE(stream.insideSecret()) << c.first;
  }
}

// Wherever a record of the stream ends (inside a secret's name or key, right after it, inside
// its value, inside an escape) no letter of the secret gets through. Each secret is spelled with
// Q and Z, which appear nowhere else in its text; every text is cut at every one and every two
// positions.
TEST(Masking, NoCutLetsALetterOfASecretThrough) {
  char const* const texts[] = {
      "account=a&password=QZQZQ&type=1",
      "GET /oauth?code=QZQZ HTTP/1.1\r\nHost: h\r\n",
      "XX-Nonce: n\r\nXX-Token: QZQZQ\r\nX-Next: 1\r\n",
      R"({"id":1,"token":"QZ\"QZ","x":2})",
      R"({"token" :  "QZ\\QZ","x":"y"})",
      R"({"apiKey":5QZ7,"x":1})",
      R"({"keys":["QZ",["ZQ"]],"x":1})",
      R"({"url":"https://h/p?X-Amz-Signature=QZQZ&a=b"})",
      R"({"data":{"sessionToken":"QZQZ","region":"r"}})",
      "{\"token\":\n  \"QZQZ\"}",
      R"({"sliceparse_nonce":"QZQZ","x":1})",
      R"({"sessionToke\u006e":"QZQZ","x":1})",
      R"({"\ud83d\ude00_nonce":"QZQZ","x":1})",
  };
  auto const leaks = [](std::string const& masked) { return masked.find_first_of("QZ") != std::string::npos; };
  for (std::string_view const text : texts) {
    ASSERT_FALSE(leaks(maskCredentials(text))) << text;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      for (std::size_t j = i; j <= text.size(); ++j) {
        skyrest::StreamMasker stream;
        std::string masked = stream.mask(text.substr(0, i));
        masked += "|" + stream.mask(text.substr(i, j - i));
        masked += "|" + stream.mask(text.substr(j));
        ASSERT_FALSE(leaks(masked)) << text << " cut at " << i << " and " << j << ": " << masked;
      }
    }
  }
}

// A stray quote does not carry a JSON string over a line break: the header field on the next
// line is still seen as one.
TEST(Masking, ALineBreakEndsAQuoteThatOpenedNoString) {
  skyrest::StreamMasker stream;
  EXPECT_EQ(stream.mask("X-Note: \"unclosed\r\n"), "X-Note: \"unclosed\r\n");
  EXPECT_EQ(stream.mask("Authorization: Bearer s3cr3t\r\n"), "Authorization: ***\r\n");
  EXPECT_EQ(maskCredentials("say \"hi\nXX-Token: t\n"), "say \"hi\nXX-Token: ***\n");
}

TEST(Masking, SecretNamesAreRecognisedByTheirParts) {
  for (char const* name : {"XX-Token", "password", "passwd", "client_secret", "signature", "accessKey", "code",
                           "preSignUrl", "X-Amz-Credential", "Authorization", "thumbnail_nonce", "SLICEPARSE_NONCE"})
    EXPECT_TRUE(skyrest::isSecretName(name)) << name;
  for (char const* name : {"XX-Nonce", "XX-Timestamp", "XX-Version", "msg", "url", "id", "Content-Type", "nonce_id",
                           "_nonces"})
    EXPECT_FALSE(skyrest::isSecretName(name)) << name;
}

// One rule decides which names hold credentials: a name hides its value in a form pair, a header
// field and a JSON member exactly when isSecretName calls it a secret's. The names are built
// from pieces of the secret parts, so that many of them hold a part only across the pieces, or
// only after a long run of letters.
TEST(Masking, EveryPlaceANameIsReadFollowsTheOneRule) {
  std::vector<std::string> names = {"XX-Token", "password", "client_secret", "code", "thumbnail_nonce", "nonce",
                                    "XX-Nonce", "nonce_id", "_nonces", "Content-Type", "msg", "id"};
  char const* const pieces[] = {"to", "Ken", "pa", "ss", "no", "NCE", "_", "X-", "sig", "nature", "a", "-", "ke", "y"};
  std::size_t const count = std::size(pieces);
  for (std::size_t i = 0; i < count * count * count; ++i)
    names.push_back(std::string(pieces[i % count]) + pieces[i / count % count] + pieces[i / count / count]);
  std::string const longRun(70, 'a');
  for (std::string const& end : {"token", "_nonce", "nonce", "x"}) {
    names.push_back(longRun + end);
    names.push_back("token" + longRun + end);
  }
  std::size_t secrets = 0;
  for (std::string const& name : names) {
    bool const secret = skyrest::isSecretName(name);
    secrets += secret ? 1 : 0;
    std::string const value = secret ? "***" : "v";
    EXPECT_EQ(maskCredentials(name + "=v&x=1"), name + "=" + value + "&x=1");
    EXPECT_EQ(maskCredentials(name + ": v\r\n"), name + ": " + value + "\r\n");
    EXPECT_EQ(maskCredentials("{\"" + name + "\":\"v\"}"), "{\"" + name + "\":\"" + value + "\"}");
  }
  // Both kinds are well represented.
  EXPECT_GT(secrets, 100u);
  EXPECT_GT(names.size() - secrets, 100u);
}

TEST(Masking, UrlsLoseTheirQueryInLogLines) {
  EXPECT_EQ(skyrest::withoutQuery("https://h/p?code=1"), "https://h/p");
  EXPECT_EQ(skyrest::withoutQuery("https://h/p#frag"), "https://h/p");
  EXPECT_EQ(skyrest::withoutQuery("https://h/p"), "https://h/p");
}

}  // namespace
