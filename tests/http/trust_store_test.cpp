// The built-in CA list and the hook that puts it into each connection's store.
#include <skyrest/http/trust_store.h>

#include <common/md5.h>
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace {

// Spells the 16 digest bytes as 32 lower-case hex digits, the form CACERT_PEM__MD5() is compared
// with below.
std::string lowerHexMd5(char const* data, size_t size) {
  char digest[16];
  md5Sum(data, size, digest);
  std::string text;
  // The loop variable is unsigned because plain char may be signed: a byte of 0x90 would then be
  // negative and index before the digit string. As unsigned it gives 9, then 0.
  for (unsigned char b : digest) text += "0123456789abcdef"[b >> 4], text += "0123456789abcdef"[b & 15];
  return text;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t countOf(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Counts only X509_LU_X509 entries, since a store can also hold revocation lists. The object stack
// is borrowed from the store and must not be freed here.
int certificatesIn(X509_STORE* store) {
  int n = 0;
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
  for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i)
    n += X509_OBJECT_get_type(sk_X509_OBJECT_value(objects, i)) == X509_LU_X509;
  return n;
}

TEST(BuiltInList, SizeAndMd5DescribeTheEmbeddedText) {
  char const* data = CACERT_PEM__DATA();
  int32_t const size = CACERT_PEM__SIZE();
  ASSERT_NE(data, nullptr);
  ASSERT_GT(size, 100000);
  EXPECT_EQ(data[size], '\0');  // readable as a C string too
  // Equal lengths also show that no NUL byte sits inside the text, which would cut it short for a
  // reader using it as a C string.
  EXPECT_EQ(std::strlen(data), static_cast<size_t>(size));
  EXPECT_EQ(std::string(CACERT_PEM__MD5()), lowerHexMd5(data, size));
  EXPECT_GT(countOf(std::string_view(data, size), "-----BEGIN CERTIFICATE-----"), 100u);
}

TEST(BuiltInList, RegisteredUnderItsExactName) {
  auto const [data, size] = LoadData("cacert.pem");
  EXPECT_EQ(data, CACERT_PEM__DATA());
  EXPECT_EQ(size, CACERT_PEM__SIZE());
  // Near misses of the real name: other case, no extension, a trailing blank, empty and one letter
  // short. Each must give the null and zero pair, so the lookup neither trims nor matches
  // prefixes.
  for (char const* other : {"CACERT.PEM", "cacert", "cacert.pem ", "", "cacert.pe"}) {
    auto const [d, s] = LoadData(other);
    EXPECT_EQ(d, nullptr) << other;
    EXPECT_EQ(s, 0) << other;
  }
  auto const [d, s] = LoadData(nullptr);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(s, 0);
}

TEST(BuiltInList, HookAddsExactlyTheEmbeddedCertificates) {
  size_t const embedded = countOf(std::string_view(CACERT_PEM__DATA(), CACERT_PEM__SIZE()),
                                  "-----BEGIN CERTIFICATE-----");
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ASSERT_NE(ctx, nullptr);
  // The store has to start empty, otherwise the count after the hook would not show what the hook
  // itself added.
  ASSERT_EQ(certificatesIn(SSL_CTX_get_cert_store(ctx)), 0);
  EXPECT_EQ(SetSSLCtx(nullptr, ctx, nullptr), 0);
  EXPECT_EQ(static_cast<size_t>(certificatesIn(SSL_CTX_get_cert_store(ctx))), embedded);
  // A store that already holds them keeps one of each.
  EXPECT_EQ(SetSSLCtx(nullptr, ctx, nullptr), 0);
  EXPECT_EQ(static_cast<size_t>(certificatesIn(SSL_CTX_get_cert_store(ctx))), embedded);
  SSL_CTX_free(ctx);
}

// The DER form of every certificate in a PEM text.
std::set<std::string> certificatesOf(char const* pem, int size) {
  // A set keyed by the encoded bytes compares certificates by content, so PEM line breaks and
  // surrounding text do not matter and repeats collapse into one.
  std::set<std::string> found;
  BIO* bio = BIO_new_mem_buf(pem, size);
  if (bio == nullptr) return found;
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  // A failed parse leaves infos null, which ends the loop at once and yields an empty set.
  for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
    X509* certificate = sk_X509_INFO_value(infos, i)->x509;
    unsigned char* der = nullptr;
    // With der null, i2d_X509 allocates the buffer itself, hence the OPENSSL_free below. An entry
    // without a certificate gets -1 and leaves der null, which OPENSSL_free accepts.
    int const length = certificate ? i2d_X509(certificate, &der) : -1;
    if (length > 0) found.emplace(reinterpret_cast<char const*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  return found;
}

// The authorities built in are exactly the public Mozilla set that the ca-certificates package
// ships as one file each, by the package's own file list: none of what a build machine's owner
// added to the merged store, and none left out.
TEST(BuiltInList, HoldsExactlyThePackagesMozillaSet) {
  std::ifstream sums(KIT_CA_PACKAGE_SUMS);
  ASSERT_TRUE(sums) << KIT_CA_PACKAGE_SUMS;
  std::set<std::string> shipped;
  std::size_t files = 0;
  for (std::string line; std::getline(sums, line);) {
    std::size_t const path = line.find("  usr/share/ca-certificates/mozilla/");
    if (path == std::string::npos || !line.ends_with(".crt")) continue;
    // Skipping the two separating blanks leaves a path relative to the root, so the slash makes it
    // absolute.
    std::ifstream file("/" + line.substr(path + 2));
    std::string const pem((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> const one = certificatesOf(pem.data(), static_cast<int>(pem.size()));
    // A file that is missing or unreadable gives an empty text and so an empty set, and stops the
    // test here with its list line.
    ASSERT_EQ(one.size(), 1u) << line;
    shipped.insert(*one.begin());
    ++files;
  }
  ASSERT_GT(files, 100u);
  std::set<std::string> const embedded = certificatesOf(CACERT_PEM__DATA(), CACERT_PEM__SIZE());
  std::size_t foreign = 0;
  // No foreign certificate plus equal set sizes proves the two sets equal, so nothing shipped is
  // missing either.
  for (std::string const& certificate : embedded) foreign += shipped.count(certificate) == 0;
  EXPECT_EQ(foreign, 0u) << "certificates built in that the package does not ship";
  EXPECT_EQ(embedded.size(), shipped.size());
  // The sets hide repeats, so the raw marker count is compared with the number of files to catch a
  // certificate embedded twice.
  EXPECT_EQ(countOf(std::string_view(CACERT_PEM__DATA(), CACERT_PEM__SIZE()), "-----BEGIN CERTIFICATE-----"), files);
}

// 42 is libcurl's CURLE_ABORTED_BY_CALLBACK, which makes a transfer stop when its SSL context
// callback returns it.
TEST(BuiltInList, HookWithoutAContextFailsAsLibcurlExpects) {
  EXPECT_EQ(SetSSLCtx(nullptr, nullptr, nullptr), 42);
}

}  // namespace
