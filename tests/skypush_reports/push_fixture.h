#pragma once
// Pushes report messages through the library's real entry point into a strict mock host, one
// router per printer family. Every message comes from a device of its own, so the duplicate
// filter lets each one through.

#include "mock_handler.h"

#include <skypush/skypush.h>

#include <gtest/gtest.h>

#include <string>

namespace skypush_reports {

class PushFixture : public ::testing::Test {
 protected:
  ~PushFixture() override {
    DestroyInstance(fdm_);
    DestroyInstance(lcd_);
  }

  // `key` is "type/action/state"; `data` is the raw JSON of the message's "data" member, or
  // empty for a message without one.
  bool push(PrinterType family, std::string const& key, std::string const& data) {
    return pushMessage(family, message(key, data));
  }

  bool pushMessage(PrinterType family, std::string const& payload) {
    HandlerRouter*& router = family == PrinterType::FDM ? fdm_ : lcd_;
    if (router == nullptr) router = CreateInstance(family, &host);
    std::string const topic =
        "velmorin/velmorinCloud/v1/printer/public/model/device" + std::to_string(++devices_) + "/report";
    return PushMessage(router, topic.c_str(), payload.data(),
                       static_cast<std::uint32_t>(payload.size()));
  }

  static std::string message(std::string const& key, std::string const& data) {
    auto const first = key.find('/');
    auto const second = key.find('/', first + 1);
    std::string text = R"({"type":")" + key.substr(0, first) + R"(","action":")" +
                       key.substr(first + 1, second - first - 1) + R"(","state":")" +
                       key.substr(second + 1) + R"(","msgid":"m1","timestamp":1700000000,"code":200)";
    if (!data.empty()) text += R"(,"data":)" + data;
    return text + "}";
  }

  ::testing::StrictMock<MockHandler> host;

 private:
  HandlerRouter* fdm_ = nullptr;
  HandlerRouter* lcd_ = nullptr;
  int devices_ = 0;
};

}  // namespace skypush_reports
