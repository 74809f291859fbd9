// Peer and host verification against the stand-in's certificates.
#include "http/exchange.h"
#include "support/stand_in_cloud.h"

#include <gtest/gtest.h>

#include <skyrest/http/trust_store.h>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

using standin::Listener;
using standin::Reply;
using standin::StandInCloud;

namespace {

class Tls : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud.route("GET", "/t", Reply{.body = "secure"});
  }
  StandInCloud cloud;
};

TEST_F(Tls, CertificateOfAnUnknownAuthorityIsRefused) {
  Outcome const o = fetch(cloud.url("/t", Listener::HttpsUntrusted, "localhost"));
  EXPECT_EQ(o.result, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_EQ(o.calls, 1);
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(Tls, TrustedAuthorityAndMatchingNameSucceed) {
  standin::trustTestCa(cloud.caFile());
  for (char const* host : {"localhost", "127.0.0.1"}) {
    Outcome const o = fetch(cloud.url("/t", Listener::Https, host));
    EXPECT_EQ(o.result, 200) << host;
    EXPECT_EQ(o.body, "secure") << host;
  }
}

TEST_F(Tls, TrustedAuthorityForAnotherNameIsRefused) {
  standin::trustTestCa(cloud.caFile());
  Outcome const o = fetch(cloud.url("/t", Listener::HttpsWrongName, "localhost"));
  EXPECT_EQ(o.result, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(Tls, UnknownAuthorityIsRefusedAlsoWhileTheTestCaIsTrusted) {
  standin::trustTestCa(cloud.caFile());
  EXPECT_EQ(fetch(cloud.url("/t", Listener::HttpsUntrusted, "localhost")).result,
            CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(Tls, VerificationIsOffOnlyForAClientThatTurnedItOff) {
  std::string const url = cloud.url("/t", Listener::HttpsUntrusted, "localhost");
  HttpClient client;
  client.DisableVERIFY(true);
  client.SetUrl(url, 10000);
  EXPECT_EQ(perform(client, HttpClient::GET).result, 200);
  client.DisableVERIFY(false);
  client.SetUrl(url, 10000);
  EXPECT_EQ(perform(client, HttpClient::GET).result, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_EQ(fetch(url).result, CURLE_PEER_FAILED_VERIFICATION);  // a new client verifies
}

// Seen from inside each TLS connection (the transfer trace runs on the connection's thread and
// reaches its TLS context), the certificate store holds every built-in authority. The exchanges
// would succeed without them, on the test CA that the process's own store trusts: only a look
// into the store shows that the built-in list was installed on the connection.
namespace builtin {

std::set<std::string> derOf(STACK_OF(X509_OBJECT)* objects) {
  std::set<std::string> found;
  for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
    X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
    unsigned char* der = nullptr;
    int const length = certificate ? i2d_X509(certificate, &der) : -1;
    if (length > 0) found.emplace(reinterpret_cast<char const*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
  }
  return found;
}

std::set<std::string> embedded() {
  std::set<std::string> found;
  BIO* bio = BIO_new_mem_buf(CACERT_PEM__DATA(), CACERT_PEM__SIZE());
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
    unsigned char* der = nullptr;
    int const length = i2d_X509(sk_X509_INFO_value(infos, i)->x509, &der);
    if (length > 0) found.emplace(reinterpret_cast<char const*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  return found;
}

struct Seen {
  int connections = 0;  // TLS connections looked into
  std::size_t missing = 0;  // built-in authorities absent from their stores, all together
};
std::set<std::string> const* expected = nullptr;
Seen seen;
bool lookedInto = false;  // once per exchange

int lookIntoTheConnection(void* handle, int type, char*, unsigned long, void*) {
  if (type != CURLINFO_HEADER_IN || lookedInto) return 0;
  lookedInto = true;
  curl_tlssessioninfo* info = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || info == nullptr ||
      info->backend != CURLSSLBACKEND_OPENSSL || info->internals == nullptr)
    return 0;
  X509_STORE* store = SSL_CTX_get_cert_store(SSL_get_SSL_CTX(static_cast<SSL*>(info->internals)));
  std::set<std::string> const held = derOf(X509_STORE_get0_objects(store));
  ++seen.connections;
  for (std::string const& certificate : *expected) seen.missing += held.count(certificate) == 0;
  return 0;
}

}  // namespace builtin

TEST_F(Tls, EveryConnectionTrustsTheBuiltInList) {
  standin::trustTestCa(cloud.caFile());
  std::set<std::string> const expected = builtin::embedded();
  ASSERT_GT(expected.size(), 100u);
  builtin::expected = &expected;
  HttpClient::SetVerbose(&builtin::lookIntoTheConnection);
  for (char const* host : {"localhost", "127.0.0.1", "localhost"}) {
    builtin::lookedInto = false;
    EXPECT_EQ(fetch(cloud.url("/t", Listener::Https, host)).result, 200) << host;
  }
  HttpClient::SetVerbose(nullptr);
  EXPECT_EQ(builtin::seen.connections, 3);
  EXPECT_EQ(builtin::seen.missing, 0u);
}

TEST_F(Tls, ConcurrentConnectionsEachVerify) {
  standin::trustTestCa(cloud.caFile());
  cloud.route("GET", "/slow", Reply{.body = "s", .delayMs = 100});
  constexpr int threads = 8;
  std::atomic<int> good{0}, refused{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) {
    workers.emplace_back([&, i] {
      for (int n = 0; n < 3; ++n) {
        // Trusted and untrusted handshakes side by side must not mix their stores.
        Listener const listener = i % 2 ? Listener::Https : Listener::HttpsUntrusted;
        int const r = fetch(cloud.url("/slow", listener, "localhost")).result;
        (r == 200 ? good : refused) += r == 200 || r == CURLE_PEER_FAILED_VERIFICATION;
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(good.load(), threads / 2 * 3);
  EXPECT_EQ(refused.load(), threads / 2 * 3);
  EXPECT_GT(cloud.stats().maxActive, 1);
}

}  // namespace
