// The built-in CA list and the hook that puts it into each connection's store.
#include <skyrest/http/trust_store.h>

#include <common/md5.h>
#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string lowerHexMd5(char const* data, size_t size) {
  char digest[16];
  md5Sum(data, size, digest);
  std::string text;
  for (unsigned char b : digest) text += "0123456789abcdef"[b >> 4], text += "0123456789abcdef"[b & 15];
  return text;
}

size_t countOf(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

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
  EXPECT_EQ(std::strlen(data), static_cast<size_t>(size));
  EXPECT_EQ(std::string(CACERT_PEM__MD5()), lowerHexMd5(data, size));
  EXPECT_GT(countOf(std::string_view(data, size), "-----BEGIN CERTIFICATE-----"), 100u);
}

TEST(BuiltInList, RegisteredUnderItsExactName) {
  auto const [data, size] = LoadData("cacert.pem");
  EXPECT_EQ(data, CACERT_PEM__DATA());
  EXPECT_EQ(size, CACERT_PEM__SIZE());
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
  ASSERT_EQ(certificatesIn(SSL_CTX_get_cert_store(ctx)), 0);
  EXPECT_EQ(SetSSLCtx(nullptr, ctx, nullptr), 0);
  EXPECT_EQ(static_cast<size_t>(certificatesIn(SSL_CTX_get_cert_store(ctx))), embedded);
  // A store that already holds them keeps one of each.
  EXPECT_EQ(SetSSLCtx(nullptr, ctx, nullptr), 0);
  EXPECT_EQ(static_cast<size_t>(certificatesIn(SSL_CTX_get_cert_store(ctx))), embedded);
  SSL_CTX_free(ctx);
}

TEST(BuiltInList, HookWithoutAContextFailsAsLibcurlExpects) {
  EXPECT_EQ(SetSSLCtx(nullptr, nullptr, nullptr), 42);
}

}  // namespace
