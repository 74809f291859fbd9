// The device cut from the topic and the event record built from an envelope.
#include <skypush/protocol/envelope.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using Velmorin::SkyPush::CloudEventPack;
using Velmorin::SkyPush::SkyPushEvent;

namespace {

const std::string prefix = "velmorin/velmorinCloud/v1/printer/public/";

TEST(EnvelopeDevice, CutBehindTheFixedPrefix) {
  ASSERT_EQ(prefix.size(), CloudEventPack::devicePrefixLength);
  struct Case {
    std::string topic;
    const char* device;  // null: none
  };
  Case const cases[] = {
      {prefix + "M1/DEV/report", "DEV"},
      {prefix + "M1/DEV/a/b", "DEV"},
      {prefix + "M1//report", ""},
      {prefix + "M1/DEV", nullptr},
      {prefix + "M1", nullptr},
      {prefix, nullptr},
      {prefix.substr(0, 40), nullptr},
      {"", nullptr},
      // The offset is fixed: another word in the fourth segment shifts what is found.
      {"velmorin/velmorinCloud/v1/printers/public/M1/DEV/x", "M1"},
  };
  for (auto const& c : cases) {
    char* device = nullptr;
    CloudEventPack::getDevice(device, c.topic.c_str());
    std::unique_ptr<char, decltype(&std::free)> owned(device, &std::free);
    if (c.device == nullptr)
      EXPECT_EQ(device, nullptr) << c.topic;
    else
      EXPECT_STREQ(device, c.device) << c.topic;
  }
}

TEST(EnvelopeDevice, ShortTopicIsNotReadPastItsEnd) {
  // A 40-character topic at the very end of a heap block: AddressSanitizer sees any over-read.
  std::string const topic = prefix.substr(0, 40);
  auto block = std::make_unique<char[]>(topic.size() + 1);
  std::memcpy(block.get(), topic.c_str(), topic.size() + 1);
  char* device = nullptr;
  CloudEventPack::getDevice(device, block.get());
  EXPECT_EQ(device, nullptr);
}

TEST(EnvelopeEvent, UnknownTypeOrActionAllocatesNothing) {
  struct Case {
    const char* type;
    const char* action;
  };
  Case const cases[] = {{"nosuch", "start"}, {"print", "nosuch"}, {"tempature", "query"}, {"zoff", "move"}};
  for (auto const& c : cases) {
    CloudEventPack pack;
    pack.type = c.type;
    pack.action = c.action;
    SkyPushEvent event;
    std::memset(&event, 0xAB, sizeof event);
    EXPECT_FALSE(pack.toEvent(event, (prefix + "M/D/x").c_str())) << c.type << "/" << c.action;
    EXPECT_EQ(event.msg, nullptr);
    EXPECT_EQ(event.topic, nullptr);
    EXPECT_EQ(event.device, nullptr);
  }
}

TEST(EnvelopeEvent, TextsAreCopiesReleasedOnce) {
  CloudEventPack pack;
  pack.type = "ota";
  pack.action = "update-success";
  pack.state = "s";
  pack.msgid = "id";
  pack.msg = "m";
  pack.code = 200;
  SkyPushEvent event{};
  std::string const topic = prefix + "M/D/x";
  ASSERT_TRUE(pack.toEvent(event, topic.c_str()));
  EXPECT_EQ(event.event, Velmorin::SkyPush::EVENT_OTA);
  EXPECT_EQ(event.action, 1102);
  EXPECT_NE(event.topic, topic.c_str());
  EXPECT_STREQ(event.topic, topic.c_str());
  EXPECT_STREQ(event.device, "D");
  EXPECT_EQ(event.reserved, 0u);
  Velmorin::SkyPush::releaseEvent(event);
  EXPECT_EQ(event.msg, nullptr);
  EXPECT_EQ(event.device, nullptr);
  Velmorin::SkyPush::releaseEvent(event);  // a second release frees nothing twice
}

// With room from the caller, texts that fit are placed there and one that does not goes to the
// heap; the release frees only the heap block (LeakSanitizer and ASan check both ways).
TEST(EnvelopeEvent, TextsGoToTheCallersRoomWhenTheyFit) {
  std::string const topic = prefix + "M/D/x";
  for (std::size_t msgLength : {1u, 300u}) {
    SCOPED_TRACE(msgLength);
    std::string const msg(msgLength, 'm');
    CloudEventPack pack;
    pack.type = "ota";
    pack.action = "update-success";
    pack.state = "s";
    pack.msg = msg;
    SkyPushEvent event{};
    char room[256];
    ASSERT_TRUE(pack.toEvent(event, topic.c_str(), room));
    bool const inRoom = event.state >= room && event.state < room + sizeof room;
    EXPECT_EQ(inRoom, msgLength == 1u);
    EXPECT_STREQ(event.msg, msg.c_str());
    EXPECT_STREQ(event.topic, topic.c_str());
    EXPECT_STREQ(event.device, "D");
    Velmorin::SkyPush::releaseEvent(event, room);
    EXPECT_EQ(event.state, nullptr);
    Velmorin::SkyPush::releaseEvent(event, room);
  }
}

}  // namespace
