// Topics, digests, Base64 and the MQTT credentials, checked against values made outside the
// library (the openssl command line) and by undoing the encryption with the private key.
#include "test_key_pair.h"

#include <skypush/skypush.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <tracekit/capture.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace Velmorin::SkyPush;

namespace {

// Keys go back through the library's own pkey_free, so the tests exercise that function along with
// the openers.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { pkey_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

Key publicKey() { return Key(openPublicKeyMem(skypush_test::testCertificate, std::strlen(skypush_test::testCertificate))); }

// EVP_DecodeBlock yields three bytes for every four characters and counts padding as zero bytes,
// so the padding is subtracted afterwards: "YQ==" decodes to 3 bytes, less 2, leaving "a". Invalid
// text gives a marker that makes the caller's comparison fail.
std::string decodeBase64(std::string const& text) {
  std::string out(text.size() / 4 * 3, '\0');
  int const n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return "<invalid>";
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

// Undoes the library's encryption with the matching private key. size goes in as the buffer's
// capacity and comes back as the length of the plain text, which may be 0. A key that cannot be
// loaded gives no context, so the && chain stops and the marker is returned.
std::string decrypt(std::string const& cipher) {
  BIO* bio = BIO_new_mem_buf(skypush_test::testPrivateKey, -1);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
  std::string plain(256, '\0');
  std::size_t size = plain.size();
  bool const ok = context && EVP_PKEY_decrypt_init(context) > 0 &&
                  EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char*>(plain.data()), &size,
                                   reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()) > 0;
  EVP_PKEY_CTX_free(context);
  EVP_PKEY_free(key);
  if (!ok) return "<undecryptable>";
  plain.resize(size);
  return plain;
}

// MD5 by OpenSSL directly, not through the library.
std::string md5Hex(std::string const& bytes) {
  unsigned char digest[16];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  // 32 digits and a terminator. Each snprintf writes two digits and a zero byte, and the next one
  // overwrites that zero.
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  return std::string(hex, 32);
}

// The values wrap at 256, so range(256) holds every byte value once, including zero and those
// above 0x7F.
std::string range(int length, int step = 1) {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(static_cast<char>((i * step) & 0xFF));
  return out;
}

// A device or model id from a LAN reply must not add levels or wildcards to a topic (a "+" or
// "#" would widen the subscription), nor break its line.
TEST(Topics, PartsThatWouldChangeTheTopicAreRefused) {
  // Beyond separators and wildcards the list covers control characters and broken UTF-8: C2 85
  // encodes the control character U+0085, a lone C3 is a cut-off sequence, and C0 AF is an
  // overlong form of "/".
  for (char const* bad : {"a/b", "+", "#", "dev\r", "dev\nX", "/", "x#", "dev\x01", "\xC2\x85", "\xC3", "\xC0\xAF"}) {
    // The output starts out pointing at a local, so a refusal that stored anything, even null,
    // would be noticed.
    char sentinel = 0;
    char* topic = &sentinel;
    EXPECT_FALSE(CreateTopic(&topic, bad, "B", "C", TOPIC_PUBLISH)) << bad;
    EXPECT_FALSE(CreateTopic(&topic, "A", bad, "C", TOPIC_PUBLISH)) << bad;
    EXPECT_FALSE(CreateTopic(&topic, "A", "B", bad, TOPIC_PUBLISH)) << bad;
    EXPECT_FALSE(CreateTopic(&topic, bad, "B", "", TOPIC_SUBSCRIBE)) << bad;
    EXPECT_FALSE(CreateTopic(&topic, "A", bad, "", TOPIC_SUBSCRIBE)) << bad;
    EXPECT_EQ(topic, &sentinel) << bad;
    // The part a kind does not use is not looked at.
    ASSERT_TRUE(CreateTopic(&topic, "A", "B", bad, TOPIC_SUBSCRIBE)) << bad;
    EXPECT_STREQ(topic, "velmorin/velmorinCloud/v1/+/public/A/B/#");
    CloudFree(topic);
  }
}

// A broker takes topics of at most 65,535 bytes and ends the connection of a client that names
// a longer one.
TEST(Topics, ATopicLongerThanABrokerTakesIsRefused) {
  std::string const prefix = "velmorin/velmorinCloud/v1/slicer/printer/A/B/";
  // The prefix has 45 characters, which leaves 65,490 for the last part and brings the topic to
  // exactly 65,535 bytes.
  std::string const longest(65535 - prefix.size(), 'c');
  char* topic = nullptr;
  ASSERT_TRUE(CreateTopic(&topic, "A", "B", longest.c_str(), TOPIC_PUBLISH));
  EXPECT_EQ(std::strlen(topic), 65535u);
  CloudFree(topic);

  char sentinel = 0;
  topic = &sentinel;
  std::string const oneMore = longest + "c";
  EXPECT_FALSE(CreateTopic(&topic, "A", "B", oneMore.c_str(), TOPIC_PUBLISH));
  // The limit holds for the subscribe kind too, and for a long part that is not the last one.
  std::string const mebibyte(1 << 20, 'd');
  EXPECT_FALSE(CreateTopic(&topic, mebibyte.c_str(), "B", "", TOPIC_SUBSCRIBE));
  EXPECT_EQ(topic, &sentinel);
}

TEST(Topics, KindsAndNulls) {
  char* topic = nullptr;
  ASSERT_TRUE(CreateTopic(&topic, "A", "B", "C", 2));
  EXPECT_STREQ(topic, "velmorin/velmorinCloud/v1/slicer/printer/A/B/C");
  CloudFree(topic);
  ASSERT_TRUE(CreateTopic(&topic, "A", "B", "", 1));
  EXPECT_STREQ(topic, "velmorin/velmorinCloud/v1/+/public/A/B/#");
  CloudFree(topic);

  char sentinel = 0;
  // An unknown kind returns true but makes no topic, so a caller cannot take true alone as proof
  // that the pointer was set.
  for (int kind : {0, 3}) {
    topic = &sentinel;
    EXPECT_TRUE(CreateTopic(&topic, "A", "B", "C", kind));
    EXPECT_EQ(topic, &sentinel) << kind;
  }
  // Null parts are refused whatever the kind: kind 3, which succeeds above with all parts present,
  // fails here, and so does kind 1 with a null third part, although its topic does not use that
  // part.
  for (int kind : {1, 2, 3}) {
    topic = &sentinel;
    EXPECT_FALSE(CreateTopic(&topic, "A", "B", nullptr, kind));
    EXPECT_FALSE(CreateTopic(&topic, nullptr, "B", "C", kind));
    EXPECT_FALSE(CreateTopic(&topic, "A", nullptr, "C", kind));
    EXPECT_EQ(topic, &sentinel);
    EXPECT_FALSE(CreateTopic(nullptr, "A", "B", "C", kind));
  }
}

TEST(Digest, Md5HexMatchesTheCommandLine) {
  struct Case {
    std::string bytes;
    const char* hex;
  };
  // The explicit length of 3 keeps the zero byte and the "b" behind it in the input, so a digest
  // that stopped at the zero would differ.
  Case const cases[] = {
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
      {range(256), "e2c865db4162bed963bfaa9ef6ac18f0"},
      {"", ""},
  };
  for (auto const& c : cases) EXPECT_EQ(getMd5Hex(c.bytes), c.hex) << c.bytes;
}

TEST(Base64, MatchesTheCommandLine) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // Inputs of 3, 1 and 2 bytes cover no padding, two padding characters and one. The 256 bytes
  // encode to 344 characters in one unbroken line, with 86 groups of which the last holds a single
  // byte.
  Case const cases[] = {
      {"abc", "YWJj"},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"", ""},
      {range(256),
       "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJT"
       "VFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaan"
       "qKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7"
       "/P3+/w=="},
  };
  for (auto const& c : cases) EXPECT_EQ(base64Encode(c.bytes), c.text) << c.bytes.size() << " bytes";
}

TEST(Base64, LargeInputCrossesTheEncoderSlices) {
  // bytes (i * 7 + 3) % 251; `openssl base64 -A | md5sum` of them gave this digest and length.
  std::string bytes(48 * 65536 * 2 + 7, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
  std::string const text = base64Encode(bytes);
  // The input has 6,291,463 bytes, which is 2,097,154 full groups of three and one byte over. That
  // makes 2,097,155 groups of four characters, or 8,388,620.
  EXPECT_EQ(text.size(), 8388620u);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // The digest stands in for the eight megabytes of expected text, and comes from OpenSSL directly
  // so that a fault in getMd5Hex cannot affect this test.
  EXPECT_EQ(md5Hex(text), "5959b1229512c0e939fad365468b9bde");
}

TEST(PublicKey, FromTextAndFile) {
  EXPECT_NE(publicKey(), nullptr);
  std::string const cert = skypush_test::testCertificate;
  EXPECT_EQ(openPublicKeyMem("not a certificate", 17), nullptr);
  // Half of the text lacks the closing PEM line, so a truncated certificate is refused instead of
  // being read in part.
  EXPECT_EQ(openPublicKeyMem(cert.data(), cert.size() / 2), nullptr);
  EXPECT_EQ(openPublicKeyMem(nullptr, 10), nullptr);
  // Refused before a byte is read: the length does not fit the memory buffer's int.
  EXPECT_EQ(openPublicKeyMem(cert.data(), static_cast<std::size_t>(INT_MAX) + 1), nullptr);
  // Freeing null must be harmless; the check is that the test gets past this line.
  pkey_free(nullptr);

  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  auto const dir = std::filesystem::temp_directory_path() / ("skypush_key_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Each unnamed stream closes at the end of its statement, so the files are complete before they
  // are opened as keys.
  std::ofstream(dir / "cert.pem") << cert;
  std::ofstream(dir / "other.pem") << "hello";
  EXPECT_NE(Key(openPublicKeyFile((dir / "cert.pem").c_str())), nullptr);
  EXPECT_EQ(openPublicKeyFile((dir / "other.pem").c_str()), nullptr);
  EXPECT_EQ(openPublicKeyFile((dir / "missing.pem").c_str()), nullptr);
  EXPECT_EQ(openPublicKeyFile(nullptr), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(PublicKey, EncryptsOneBlockAtMost) {
  auto const key = publicKey();
  // 1024-bit key with PKCS #1 v1.5 padding: 128 - 11 bytes fit.
  std::string const fits(117, 'x');
  std::string const cipher = encryptPubkey(key.get(), fits);
  EXPECT_EQ(cipher.size(), 128u);
  EXPECT_EQ(decrypt(cipher), fits);
  // One byte more than fits gives an empty string. That is unambiguous as a failure, because a
  // successful encryption with this key is 128 bytes long even for empty input.
  EXPECT_EQ(encryptPubkey(key.get(), std::string(118, 'x')), "");
  EXPECT_EQ(encryptPubkey(nullptr, "abc"), "");
}

TEST(Credentials, PasswordDecryptsToTheSourceAndTheNameIsSigned) {
  auto const key = publicKey();
  // Value initialisation sets the three output pointers to null before the inputs are filled in.
  CalculateConfig config{};
  config.userField = "field";
  config.passwordSource = "abc";
  config.clientPrefix = "pre";
  config.publicKey = key.get();
  ASSERT_TRUE(CalculatePassword(config));
  // The client id is the prefix, an underscore and the MD5 of the password source, here the digest
  // of "abc".
  EXPECT_STREQ(config.clientId, "pre_900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(decrypt(decodeBase64(config.password)), "abc");
  std::string const id = config.clientId;
  // The signature covers the password in its Base64 form, placed between two copies of the client
  // id, so it can be recomputed from the outputs alone.
  std::string const signature = md5Hex(id + config.password + id);
  EXPECT_EQ(std::string(config.userName), "user|pre|field|" + signature);

  // The encryption is randomised: a second call changes password and name, not the client id.
  std::string const firstPassword = config.password, firstName = config.userName;
  CloudFree(config.userName);
  CloudFree(config.password);
  CloudFree(config.clientId);
  ASSERT_TRUE(CalculatePassword(config));
  EXPECT_EQ(std::string(config.clientId), id);
  EXPECT_NE(std::string(config.password), firstPassword);
  EXPECT_NE(std::string(config.userName), firstName);
  CloudFree(config.userName);
  CloudFree(config.password);
  CloudFree(config.clientId);
}

TEST(Credentials, EmptySourceGivesThePrefixAndAnUnderscore) {
  auto const key = publicKey();
  CalculateConfig config{nullptr, nullptr, nullptr, "f", "", "pre", key.get()};
  ASSERT_TRUE(CalculatePassword(config));
  // No digest follows the underscore here: an empty source is accepted and hashed to nothing,
  // while a null source is refused in the test below.
  EXPECT_STREQ(config.clientId, "pre_");
  EXPECT_EQ(decrypt(decodeBase64(config.password)), "");
  CloudFree(config.userName);
  CloudFree(config.password);
  CloudFree(config.clientId);
}

TEST(Credentials, FailuresLeaveTheOutputsUntouched) {
  auto const key = publicKey();
  std::string const tooLong(118, 's');
  // Only the addresses of these matter. A failed call must leave all three outputs pointing here,
  // so a caller never has to free part of a result.
  char a = 0, b = 0, c = 0;
  struct Case {
    const char* what;
    const char* field;
    const char* source;
    const char* prefix;
    EVP_PKEY* key;
  };
  Case const cases[] = {
      {"source one byte too long for the key", "f", tooLong.c_str(), "p", key.get()},
      {"no key", "f", "s", "p", nullptr},
      {"no source", "f", nullptr, "p", key.get()},
      {"no user field", nullptr, "s", "p", key.get()},
      {"no prefix", "f", "s", nullptr, key.get()},
  };
  // Every case breaks one input and leaves the others valid, so each failure has a single cause.
  for (auto const& x : cases) {
    CalculateConfig config{&a, &b, &c, x.field, x.source, x.prefix, x.key};
    // A new capture for each case keeps the log records of earlier cases out of the check.
    velmorin::logger::testing::scoped_capture capture;
    EXPECT_FALSE(CalculatePassword(config)) << x.what;
    bool const missingInput = x.key == nullptr || x.field == nullptr || x.source == nullptr || x.prefix == nullptr;
    auto const records = capture.records();
    // Both directions are checked at once: the four cases with a null input must end their log
    // with "Invalid parameters", while the source that is too long must fail without that as its
    // last record.
    EXPECT_EQ(!records.empty() && records.back().text.find("Invalid parameters") != std::string::npos, missingInput)
        << x.what;
    EXPECT_EQ(config.userName, &a) << x.what;
    EXPECT_EQ(config.password, &b) << x.what;
    EXPECT_EQ(config.clientId, &c) << x.what;
  }
}

}  // namespace
