#pragma once
// Test routes that record what the router hands them, a clock the test sets, and topics of the
// form the printers publish on.

#include <skypush/protocol/router.h>
#include <skypush/skypush.h>

#include <tracekit/capture.h>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace skypush_test {

using Velmorin::SkyPush::HandlerRouter;
using Velmorin::SkyPush::SkyPushEvent;
using Velmorin::SkyPush::SkyPushHandler;

inline std::atomic<std::int64_t> fakeNow{1'700'000'000};
inline std::int64_t fakeClock() { return fakeNow.load(); }

inline std::string text(const char* value) { return value ? value : "<null>"; }

// What a route saw, copied during the call (the event's texts die with it).
struct Delivery {
  int event;
  int action;
  int isError;
  int code;
  std::string msg, topic, msgid, state, device;
  std::string data;  // the JSON handed to the route, serialised
  SkyPushHandler* handler;
};

class Recorder {
 public:
  // A route that records and answers `result`.
  HandlerRouter::HandlerFunction route(bool result = true) {
    return [this, result](boost::json::value const& data, SkyPushEvent const& e, SkyPushHandler* h) {
      std::lock_guard lock(mutex_);
      deliveries_.push_back(Delivery{e.event, e.action, e.isError, e.code, text(e.msg), text(e.topic), text(e.msgid),
                                     text(e.state), text(e.device), boost::json::serialize(data), h});
      return result;
    };
  }
  std::vector<Delivery> deliveries() const {
    std::lock_guard lock(mutex_);
    return deliveries_;
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return deliveries_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Delivery> deliveries_;
};

// Stands in for the host's handler: the router only passes the pointer on.
inline SkyPushHandler* fakeHandler() {
  static int object;
  return reinterpret_cast<SkyPushHandler*>(&object);
}

inline std::string topicFor(std::string const& device, std::string const& model = "M1") {
  return "velmorin/velmorinCloud/v1/printer/public/" + model + "/" + device + "/report";
}

inline std::string envelope(std::string const& type, std::string const& action, std::string const& state,
                            long long timestamp = 1, std::string const& extra = "") {
  return R"({"type":")" + type + R"(","action":")" + action + R"(","state":")" + state + R"(","timestamp":)" +
         std::to_string(timestamp) + R"(,"code":200,"msg":"ok","msgid":"m1")" + extra + "}";
}

inline bool push(HandlerRouter& router, std::string const& topic, std::string const& payload) {
  return Velmorin::SkyPush::PushMessage(&router, topic.c_str(), payload.data(),
                                        static_cast<std::uint32_t>(payload.size()));
}

inline bool logged(std::vector<velmorin::logger::testing::record> const& records, std::string const& needle,
                   int level = -1) {
  return std::any_of(records.begin(), records.end(), [&](auto const& r) {
    return r.logger == "skypush" && r.text.find(needle) != std::string::npos && (level < 0 || r.level == level);
  });
}

}  // namespace skypush_test
