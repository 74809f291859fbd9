// URL composition and the process-wide settings, through the entry points a host calls.
#include <skyrest/cloud_api.h>
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/url_index.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The settings are process-wide, so reset runs before and after each test to keep one test's
// choices from reaching the next. It doesn't touch the timeout or the data hook; the test that
// sets those clears them itself.
class GlobalConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    cloud_setPrefix("");
    cloud_enableTestServer(false);
    // Choosing CN also selects the China server again, which undoes an earlier
    // cloud_setCNServer(false).
    cloud_setCurrentCountry("CN");
    // Empty texts would leave the domains as they are, so the defaults are passed by name.
    cloud_setDomain(SKYREST_CN_DOMAIN, SKYREST_GLOBAL_DOMAIN);
    cloud_setVersionHeader("");
  }
  static std::string url(UrlIndex index) { return globalConfig()->catUrl(static_cast<unsigned>(index)); }
};

TEST_F(GlobalConfigTest, DefaultsJoinSchemeChinaDomainProductionPathAndEndpoint) {
  EXPECT_EQ(url(UrlIndex::Login), "https://" SKYREST_CN_DOMAIN "/p/p/craftdesk/api/user/public/login");
  EXPECT_EQ(url(UrlIndex::Reason), "https://" SKYREST_CN_DOMAIN "/p/p/craftdesk/api/portal/index/reason");
  cloud_enableTestServer(true);
  EXPECT_TRUE(cloud_isTestServer());
  EXPECT_EQ(url(UrlIndex::Login), "https://" SKYREST_CN_DOMAIN "/p/t/craftdesk/api/user/public/login");
}

TEST_F(GlobalConfigTest, SetupOptionsSelectTheTestServer) {
  cloud_setupApi(nullptr, 4);
  EXPECT_TRUE(cloud_isTestServer());
  // A call with 0 must switch back to production, not just leave the earlier choice in place.
  cloud_setupApi(nullptr, 0);
  EXPECT_FALSE(cloud_isTestServer());
}

TEST_F(GlobalConfigTest, EveryEndpointHasAPathAndNumbersOutsideTheTableGiveNothing) {
  cloud_setPrefix("P");
  // With the prefix "P", an endpoint without a path could give no more than the two characters
  // "P/", so a longer result proves that the path exists.
  for (unsigned i = 0; i < kUrlIndexCount; ++i) {
    std::string const u = globalConfig()->catUrl(i);
    ASSERT_GT(u.size(), 2u) << i;
    EXPECT_EQ(u.substr(0, 2), "P/") << i;
  }
  EXPECT_EQ(url(UrlIndex::PrinterTool), "P/v2/printer/tool");
  // Two numbers may share one path, so a URL alone doesn't tell which endpoint it was built for.
  EXPECT_EQ(url(UrlIndex::VerificationCode), url(UrlIndex::VerificationCodeSend));
  EXPECT_EQ(url(UrlIndex::SendOrder), url(UrlIndex::SendOrderControl));
  // The first number past the table and the largest unsigned value cover both ends of the invalid
  // range.
  EXPECT_EQ(globalConfig()->catUrl(kUrlIndexCount), "");
  EXPECT_EQ(globalConfig()->catUrl(~0u), "");
}

TEST_F(GlobalConfigTest, CountryAndDefaultDomainBothSwitchTheServerLaterCallWins) {
  struct Step {
    char const* country;  // null: cloud_setCNServer(cn) instead
    bool cn;
    char const* domain;
  };
  // The steps run with no reset between them, so each has to override the one before. The match on
  // CN is exact: "cn" and "CN " with a space both select the global domain.
  Step const steps[] = {
      {nullptr, false, SKYREST_GLOBAL_DOMAIN}, {"CN", false, SKYREST_CN_DOMAIN},
      {"US", false, SKYREST_GLOBAL_DOMAIN},    {"cn", false, SKYREST_GLOBAL_DOMAIN},
      {nullptr, true, SKYREST_CN_DOMAIN},      {"CN ", false, SKYREST_GLOBAL_DOMAIN},
  };
  for (Step const& step : steps) {
    if (step.country) {
      cloud_setCurrentCountry(step.country);
      // The country text is kept as given, even when it selects the global server only for want of
      // an exact match.
      EXPECT_STREQ(cloud_currentCountry(), step.country);
    } else {
      cloud_setCNServer(step.cn);
    }
    EXPECT_EQ(url(UrlIndex::Login), std::string("https://") + step.domain + "/p/p/craftdesk/api/user/public/login")
        << (step.country ? step.country : "setCNServer");
  }
}

TEST_F(GlobalConfigTest, PrefixLosesOneTrailingSlashAndReplacesTheDomainForm) {
  cloud_setPrefix("http://127.0.0.1:9/base/");
  // While a prefix is set, neither the server choice nor the test switch shows in the URL, but
  // both are still stored.
  cloud_setCNServer(false);
  cloud_enableTestServer(true);
  EXPECT_EQ(url(UrlIndex::Reason), "http://127.0.0.1:9/base/portal/index/reason");
  // One slash is cut from "x//", leaving "x/", and the join adds one back, hence "x//portal".
  cloud_setPrefix("x//");
  EXPECT_EQ(url(UrlIndex::Reason), "x//portal/index/reason");
  cloud_setPrefix("");
  // With the prefix gone, the choices made under it come through: the global domain and the /p/t/
  // path.
  EXPECT_EQ(url(UrlIndex::Reason), "https://" SKYREST_GLOBAL_DOMAIN "/p/t/craftdesk/api/portal/index/reason");
}

TEST_F(GlobalConfigTest, SetDomainChangesOnlyTheNamedNonEmptyDomains) {
  // The first argument is the China domain and the second the global one; an empty or null text
  // leaves its domain alone.
  cloud_setDomain("", "other.example.invalid");
  EXPECT_EQ(url(UrlIndex::Login), "https://" SKYREST_CN_DOMAIN "/p/p/craftdesk/api/user/public/login");
  cloud_setCNServer(false);
  EXPECT_EQ(url(UrlIndex::Login), "https://other.example.invalid/p/p/craftdesk/api/user/public/login");
  cloud_setDomain(nullptr, nullptr);
  EXPECT_EQ(url(UrlIndex::Login), "https://other.example.invalid/p/p/craftdesk/api/user/public/login");
  // The member function itself takes an empty domain.
  globalConfig()->setDomain("", false);
  EXPECT_EQ(url(UrlIndex::Login), "https:///p/p/craftdesk/api/user/public/login");
}

TEST_F(GlobalConfigTest, NullTextsFromTheHostAreHarmless) {
  cloud_setCurrentCountry(nullptr);
  EXPECT_STREQ(cloud_currentCountry(), "CN");
  cloud_setVersionHeader(nullptr);
  EXPECT_EQ(globalConfig()->version(), "V3.0.0");
  cloud_setPrefix(nullptr);
  // A null prefix acts like an empty one, so the URL starts with the 8 characters of the scheme
  // again.
  EXPECT_EQ(url(UrlIndex::Login).substr(0, 8), "https://");
  cloud_setVersionHeader("V9");
  EXPECT_EQ(globalConfig()->version(), "V9");
  cloud_setVersionHeader("");
  EXPECT_EQ(globalConfig()->version(), "V3.0.0");
}

TEST_F(GlobalConfigTest, TimeoutAndDataLoadAreStoredForTheHost) {
  cloud_setTimeout(1500);
  EXPECT_EQ(cloud_timeout(), 1500);
  cloud_setTimeout(0);
  // A made-up address that is never read through here; only the size tells whether a hook ran.
  void* data = reinterpret_cast<void*>(0x1);
  unsigned size = 7;
  globalConfig()->dataLoad(&data, &size);  // no hook: untouched
  EXPECT_EQ(size, 7u);
  cloud_setDataLoad([](void**, unsigned* s) { *s = 42; });
  globalConfig()->dataLoad(&data, &size);
  EXPECT_EQ(size, 42u);
  // The hook outlives the test and reset doesn't clear it, so it has to be removed here.
  cloud_setDataLoad(nullptr);
}

TEST(EntryPoints, QrCodeUrlsByRegionAndPlatform) {
  // The first argument picks the region, 0 for global and 1 for China, and the flag picks Android
  // over iOS; the other regions tried give null.
  EXPECT_STREQ(cloud_QRCodeUrl(0, false), "https://" SKYREST_QR_HOST_GLOBAL "/application/ios.png");
  EXPECT_STREQ(cloud_QRCodeUrl(0, true), "https://" SKYREST_QR_HOST_GLOBAL "/application/android.png");
  EXPECT_STREQ(cloud_QRCodeUrl(1, false), "https://" SKYREST_QR_HOST_CN "/picture/ios.png");
  EXPECT_STREQ(cloud_QRCodeUrl(1, true), "https://" SKYREST_QR_HOST_CN "/picture/android.png");
  EXPECT_EQ(cloud_QRCodeUrl(2, true), nullptr);
  EXPECT_EQ(cloud_QRCodeUrl(255, false), nullptr);
}

TEST(EntryPoints, ImageScaleAppendsTheThumbnailQueryAlways) {
  struct Case {
    char const* url;
    int width, height;
    char const* expected;
  } const cases[] = {
      {"http://x/a.png", 100, 80, "http://x/a.png?imageMogr2/thumbnail/100x80"},
      {"http://x/a.png?v=1", -1, 0, "http://x/a.png?v=1?imageMogr2/thumbnail/-1x0"},
      {nullptr, 1, 1, ""},
  };
  for (Case const& c : cases) {
    // The caller owns the text and returns it through cloud_freeMemory. The query is added without
    // looking at the URL, so one that already has ?v=1 gets a second question mark, and a null URL
    // gives an empty text, not null.
    char* text = cloud_imageScale(c.url, c.width, c.height);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.expected);
    cloud_freeMemory(text);
  }
  cloud_freeMemory(nullptr);
}

}  // namespace
