// Profile, storage space and slicer settings end to end.
#include "service/cloud_fixture.h"

#include <string>

using servicetest::CloudTest;

// Puts a token in place before each test. Without one the slicer calls answer at once with
// 0x20002711 and never get to the routed reply, as SlicerSettingsFailures shows.
class ProfileCalls : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    client->config()->updateToken("tok", 0);
  }
};

TEST_F(ProfileCalls, ProfileReachesTheHostAsOneRecord) {
  // The id is 2^32 - 1, the highest unsigned 32-bit value, so a reader that goes through a signed
  // int would show here.
  cloud.route("POST", "/user/profile/userInfo", json(R"({"code":1,"data":{"user":{"id":4294967295,
      "label":["a","b"],"user_nickname":"n","uploadsize_status":{"used":"1 KB","used_bytes":1024}}}})"));
  client->updateUser("x=1", 3);
  waitCalls(1);
  // waitCalls returns once the first answer is in. The pause gives an unwanted second one time to
  // arrive before the count is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // calls() counts records as well as events, so one call with no events means the profile record
  // was the whole answer.
  EXPECT_EQ(host.calls(), 1u);
  EXPECT_TRUE(host.events.empty());
  ASSERT_EQ(host.profiles.items.size(), 1u);
  auto const& u = host.profiles.items[0];
  EXPECT_EQ(u.id, 4294967295u);
  ASSERT_EQ(u.label.count, 2u);
  EXPECT_STREQ(u.label.data[1], "b");
  EXPECT_STREQ(u.user_nickname, "n");
  EXPECT_STREQ(u.uploadsize_status.used, "1 KB");
  EXPECT_EQ(u.uploadsize_status.used_bytes, 1024u);
}

TEST_F(ProfileCalls, ProfileFailures) {
  struct Case {
    char const* name;
    standin::Reply reply;
    int code;
  };
  // A 200 reply that fails puts the server's code on 0x08000000: code 2 gives 0x08000002, and text
  // that is not JSON adds nothing. An HTTP failure puts its status on 0x20000000, so 404 (0x194)
  // gives 0x20000194. Code 10001 (0x2711) also lands there, although it comes in a 200 reply.
  Case const cases[] = {{"code 2", json(R"({"code":2,"msg":"m"})"), 0x08000002},
                        {"not JSON", json("nope"), 0x08000000},
                        {"HTTP 404", json("{}", 404), 0x20000194},
                        {"expired", json(R"({"code":10001})"), 0x20002711}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again in each round because an expired reply clears it, so no row depends on the one
    // before.
    client->config()->updateToken("tok", 0);
    cloud.route("POST", "/user/profile/userInfo", c.reply);
    // The host keeps the answers of earlier rows, so the count has to be taken before the call. It
    // can stand in for events.size() below because every earlier answer here was an event.
    std::size_t const before = host.calls();
    client->updateUser("x=1", 3);
    waitCalls(before + 1);
    ASSERT_EQ(host.events.size(), before + 1);
    EXPECT_EQ(host.events.back().type, EventType::UpdateUser);
    EXPECT_EQ(host.events.back().code, c.code) << std::hex << host.events.back().code;
  }
  // Holds only while the expired row stays last, since any later round would set the token again.
  EXPECT_EQ(client->config()->getToken(), nullptr);  // cleared by the expired reply
  EXPECT_TRUE(host.profiles.items.empty());
}

TEST_F(ProfileCalls, StorageFiguresAsDecimalTexts) {
  struct Case {
    char const* data;
    char const* used;
    char const* total;
  };
  // The first total is 2^64 - 1 and 5368709120 is 5 * 2^30, so a signed, 32-bit or floating-point
  // step on the way to text would change the digits. Used may exceed total, and null data still
  // counts as success with both figures "0".
  Case const cases[] = {
      {R"({"used_bytes":0,"total_bytes":18446744073709551615})", "0", "18446744073709551615"},
      {R"({"used_bytes":5368709120,"total_bytes":512})", "5368709120", "512"},
      {"null", "0", "0"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.data);
    cloud.route("POST", "/work/index/getUserStore",
                json(std::string(R"({"code":1,"msg":"m","data":)") + c.data + "}"));
    std::size_t const before = host.events.size();
    client->spaceInfo();
    waitCalls(before + 1);
    auto const& e = host.events.back();
    EXPECT_EQ(e.type, EventType::SpaceInfo);
    EXPECT_EQ(e.isError, 0);
    EXPECT_EQ(e.code, 0x20000001);
    EXPECT_EQ(e.msg, "m");
    // Comparing the whole map also catches an extra key.
    EXPECT_EQ(e.values, (std::map<std::string, std::string>{{"used", c.used}, {"total", c.total}}));
  }
}

TEST_F(ProfileCalls, StorageFailuresCarryNoValues) {
  struct Case {
    standin::Reply reply;
    int code;
  };
  // The first row does carry used_bytes, yet a failed reply must hand on no values. Here the
  // server's code goes on 0x20000000, not on 0x08000000 as for the profile.
  Case const cases[] = {{json(R"({"code":2,"data":{"used_bytes":1}})"), 0x20000002},
                        {json("{}", 500), 0x200001F4},
                        {json("<"), 0x20000000}};
  for (auto const& c : cases) {
    cloud.route("POST", "/work/index/getUserStore", c.reply);
    std::size_t const before = host.events.size();
    client->spaceInfo();
    waitCalls(before + 1);
    EXPECT_EQ(host.events.back().isError, 1);
    EXPECT_EQ(host.events.back().code, c.code) << std::hex << host.events.back().code;
    EXPECT_TRUE(host.events.back().values.empty());
  }
}

TEST_F(ProfileCalls, SlicerSettingsReplies) {
  cloud.route("POST", "/v2/cloud_storage/getPreSignUrlArrWithName",
              json(R"({"code":1,"data":[{"url":"u1","preSignUrl":"p1"},{"url":"u2","preSignUrl":"p2"}]})"));
  cloud.route("POST", "/v3/user/getSlicerConfig", json(R"({"code":1,"data":{"url":"s3://x"}})"));
  cloud.route("POST", "/v3/user/setSlicerConfig", json(R"({"code":1,"msg":"saved"})"));
  char const* names[] = {"a.json", "b.json"};
  client->slicerConfigPreSign(names, 2);
  // waitCalls takes the running total, so each call is answered before the next one starts.
  waitCalls(1);
  client->getSlicerConfig();
  waitCalls(2);
  client->saveSlicerConfig("s3://x");
  waitCalls(3);
  // One entry per list handed over: a single callback with both records, not two callbacks with
  // one each.
  EXPECT_EQ(host.slicerConfigLists.counts, std::vector<unsigned>{2});
  ASSERT_EQ(host.slicerConfigLists.items.size(), 2u);
  EXPECT_STREQ(host.slicerConfigLists.items[0].preSignUrl, "p1");
  EXPECT_STREQ(host.slicerConfigLists.items[1].url, "u2");
  ASSERT_EQ(host.slicerConfigs.items.size(), 1u);
  EXPECT_STREQ(host.slicerConfigs.items[0].url, "s3://x");
  EXPECT_EQ(host.slicerConfigs.items[0].preSignUrl, nullptr);
  // Only the save reports success as an event; the other two calls hand over records instead.
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].type, EventType::SaveSlicerConfig);
  EXPECT_EQ(host.events[0].isError, 0);
  EXPECT_EQ(host.events[0].code, 0x20000001);
  EXPECT_TRUE(host.events[0].values.empty());
}

TEST_F(ProfileCalls, SlicerSettingsFailures) {
  cloud.route("POST", "/v3/user/getSlicerConfig", json("{}", 404));
  cloud.route("POST", "/v2/cloud_storage/getPreSignUrlArrWithName", json(R"({"code":3,"msg":"m"})"));
  cloud.route("POST", "/v3/user/setSlicerConfig", json("x"));
  client->getSlicerConfig();
  // Waiting after each call fixes the order of the events, which the indexes below rely on.
  waitCalls(1);
  // An empty name list is still sent, as the server's code 3 comes back in the event.
  client->slicerConfigPreSign(nullptr, 0);
  waitCalls(2);
  client->saveSlicerConfig("u");
  waitCalls(3);
  ASSERT_EQ(host.events.size(), 3u);
  EXPECT_EQ(host.events[0].type, EventType::GetSlicerConfig);
  EXPECT_EQ(host.events[0].code, 0x20000194);
  EXPECT_EQ(host.events[1].type, EventType::SlicerConfigPreSign);
  // Presigning puts the server's code on 0x08000000, while the save below uses 0x20000000.
  EXPECT_EQ(host.events[1].code, 0x08000003);
  EXPECT_EQ(host.events[2].type, EventType::SaveSlicerConfig);
  EXPECT_EQ(host.events[2].isError, 1);
  EXPECT_EQ(host.events[2].code, 0x20000000);

  // With no token the calls answer before they return, so the count can be checked without
  // waitCalls.
  client->config()->updateToken(nullptr, 0);
  std::size_t const before = host.events.size();
  client->saveSlicerConfig("u");
  client->getSlicerConfig();
  ASSERT_EQ(host.events.size(), before + 2);  // both answered inside the calls
  EXPECT_EQ(host.events[before].code, 0x20002711);
  EXPECT_EQ(host.events[before + 1].type, EventType::GetSlicerConfig);
}
