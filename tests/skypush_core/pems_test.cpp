// The TLS material handed to the host: what was provisioned at build time, complete and
// consistent, and never written to the log.
#include <skypush/skypush.h>

#include <tracekit/capture.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Velmorin::SkyPush;

namespace {

TEST(Pems, NullArrayIsRefused) { EXPECT_FALSE(GetPems(nullptr)); }

TEST(Pems, ThreeTextsWithTheirNamesSizesAndDigests) {
  Pem pems[3] = {};
  ASSERT_TRUE(GetPems(pems));
  EXPECT_STREQ(pems[0].name, "VelmorinSlicer.crt");
  EXPECT_STREQ(pems[1].name, "VelmorinSlicer.key");
  EXPECT_STREQ(pems[2].name, "ca.crt");
  EXPECT_EQ(pems[0].data, VELMORINSLICER_CRT__DATA());
  EXPECT_EQ(pems[1].data, VELMORINSLICER_KEY__DATA());
  EXPECT_EQ(pems[2].data, CA_CRT__DATA());
  struct Getter {
    const char* data;
    unsigned size;
    const char* md5;
    const char* header;
  };
  Getter const getters[] = {
      {VELMORINSLICER_CRT__DATA(), VELMORINSLICER_CRT__SIZE(), VELMORINSLICER_CRT__MD5(), "-----BEGIN CERTIFICATE-----\n"},
      {VELMORINSLICER_KEY__DATA(), VELMORINSLICER_KEY__SIZE(), VELMORINSLICER_KEY__MD5(), "-----BEGIN PRIVATE KEY-----\n"},
      {CA_CRT__DATA(), CA_CRT__SIZE(), CA_CRT__MD5(), "-----BEGIN CERTIFICATE-----\n"},
  };
  for (int i = 0; i < 3; ++i) {
    auto const& g = getters[i];
    std::string const text = g.data;
    EXPECT_EQ(pems[i].size, text.size()) << i;
    EXPECT_EQ(g.size, text.size()) << i;
    EXPECT_EQ(std::string(g.md5), getMd5Hex(text)) << i;
    EXPECT_EQ(text.rfind(g.header, 0), 0u) << i;
    EXPECT_EQ(text.back(), '\n') << i;
  }
}

TEST(Pems, KeyBelongsToTheClientCertificateWhichTheCaSigned) {
  auto read = [](const char* text, auto reader) {
    BIO* bio = BIO_new_mem_buf(text, -1);
    auto* object = reader(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return object;
  };
  X509* client = read(VELMORINSLICER_CRT__DATA(), PEM_read_bio_X509);
  X509* ca = read(CA_CRT__DATA(), PEM_read_bio_X509);
  EVP_PKEY* key = read(VELMORINSLICER_KEY__DATA(), PEM_read_bio_PrivateKey);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(X509_check_private_key(client, key), 1);
  EVP_PKEY* caKey = X509_get0_pubkey(ca);
  EXPECT_EQ(X509_verify(client, caKey), 1);
  EVP_PKEY_free(key);
  X509_free(ca);
  X509_free(client);
}

TEST(Pems, NoKeyTextIsLogged) {
  velmorin::logger::testing::scoped_capture capture;
  Pem pems[3] = {};
  ASSERT_TRUE(GetPems(pems));
  std::string const key = VELMORINSLICER_KEY__DATA();
  std::string const firstKeyLine = key.substr(key.find('\n') + 1, 64);
  for (auto const& record : capture.records()) {
    EXPECT_EQ(record.text.find("PRIVATE KEY"), std::string::npos) << record.text;
    EXPECT_EQ(record.text.find(firstKeyLine), std::string::npos) << record.text;
  }
}

}  // namespace
