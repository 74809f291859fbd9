// A reply whose encoding the transport refuses ends the call as any failed exchange does, and a
// gzip reply of the service still reaches the host.
#include "client_fixture.h"

#include <http/encoded_bodies.h>

#include <skyrest/event_type.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using coretest::ClientTest;
using namespace std::chrono_literals;
using namespace encoded_bodies;

// libcurl's code 61, a transport code.
constexpr int kRefusedEncoding = 0x08000000 | 61;

class ReplyEncoding : public ClientTest {
 protected:
  // The one event the call gets once the service answers with reply.
  coretest::SeenEvent onlyEvent(standin::Reply const& reply, void (*call)(ICloudClient*)) {
    cloud.reset();
    cloud.route("*", "/api/*", reply);
    std::size_t const before = log.events().size();
    call(client);
    log.waitFor(before + 1);
    std::this_thread::sleep_for(100ms);  // a second answer would show by now
    auto const events = log.events();
    EXPECT_EQ(events.size(), before + 1);
    return events.size() > before ? events[before] : coretest::SeenEvent{};
  }
};

TEST_F(ReplyEncoding, AnotherEncodingOrMoreThanOneEndsTheCallWithOneErrorEvent) {
  struct Case {
    char const* name;
    char const* encoding;
    std::string body;
  } const cases[] = {
      {"zstd", "zstd", kWideZstdFrame},
      {"brotli", "br", kBrotli},
      {"gzip twice", "gzip, gzip", kGzipTwice},
  };
  struct Call {
    EventType type;
    void (*call)(ICloudClient*);
  } const calls[] = {
      {EventType::DelPrinter, [](ICloudClient* c) { c->delPrinter(1); }},
      {EventType::PrintTaskList, [](ICloudClient* c) { c->printTaskList(1, 1, 10, 0); }},
  };
  client->updateToken("tok", 0);
  for (auto const& call : calls) {
    for (auto const& c : cases) {
      SCOPED_TRACE(c.name);
      standin::Reply reply = standin::jsonReply(c.body);
      reply.headers = {{"Content-Encoding", c.encoding}};
      auto const e = onlyEvent(reply, call.call);
      EXPECT_EQ(e.type, static_cast<int>(call.type));
      EXPECT_EQ(e.isError, 1);
      EXPECT_EQ(e.code, kRefusedEncoding) << std::hex << e.code;
      EXPECT_EQ(e.msg, "Unrecognized or bad HTTP Content or Transfer-Encoding");
    }
  }
}

TEST_F(ReplyEncoding, AGzipReplyStillReachesTheHost) {
  client->updateToken("tok", 0);
  standin::Reply reply = standin::jsonReply(R"({"code":1,"msg":"deleted"})");
  reply.gzip = true;
  auto const e = onlyEvent(reply, [](ICloudClient* c) { c->delPrinter(1); });
  EXPECT_EQ(e.type, static_cast<int>(EventType::DelPrinter));
  EXPECT_EQ(e.isError, 0);
  EXPECT_EQ(e.code, 0x20000001) << std::hex << e.code;
  EXPECT_EQ(e.msg, "deleted");
}

}  // namespace
