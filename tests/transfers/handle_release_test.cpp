// The host's release of a transfer handle: once or twice, before or after the transfer has let
// go of it. Run under AddressSanitizer, which sees any use of a freed handle.
#include "transfer_fixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using transfertest::Host;
using transfertest::TransferTest;

using namespace transfertest::names;

class HandleRelease : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    cloud.bucket("/bucket/");
    cloud.putObject("/bucket/down.bin", "down");
    cloud.route("POST", kLockPath,
                json(R"({"code":1,"data":{"id":42,"preSignUrl":")" + cloud.url("/bucket/up.bin") + R"("}})"));
    cloud.route("POST", kConfirmPath, json(R"({"code":1,"data":{"id":555}})"));
  }

 public:
  Ctrl* upload() {
    return client->uploadFile("up.bin", file("up.bin", "up").c_str(), 3, 0, 0, 0, nullptr, 0);
  }
  Ctrl* download() {
    std::string const url = cloud.url("/bucket/down.bin");
    return client->downloadFile(url.c_str(), (dir / "down.bin").string().c_str(), "", 4, 5, 0);
  }

 protected:
  // Waits for an event of type among those after the first `from`.
  bool waitNewEvent(int type, std::size_t from) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      auto const events = host.events();
      for (std::size_t i = from; i < events.size(); ++i)
        if (events[i].type == type) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

// A second release does nothing, also when the first one was the handle's last hold: the
// transfer had ended and let go of it before the host released it.
TEST_F(HandleRelease, ASecondReleaseByTheHostDoesNothing) {
  struct Case {
    char const* name;
    std::function<Ctrl*(HandleRelease&)> start;
    int lastEvent;
    bool releaseEarly;  // release twice while the transfer still holds the handle
  } const cases[] = {
      {"upload, after the chain", [](HandleRelease& t) { return t.upload(); }, kConfirm, false},
      {"download, after its end", [](HandleRelease& t) { return t.download(); }, kDownloadDone, false},
      {"upload, while it runs", [](HandleRelease& t) { return t.upload(); }, kConfirm, true},
      {"download, while it runs", [](HandleRelease& t) { return t.download(); }, kDownloadDone, true},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    pool.holdJobs(c.releaseEarly);
    std::size_t const before = host.events().size();
    Ctrl* ctrl = c.start(*this);
    ASSERT_NE(ctrl, nullptr);
    if (c.releaseEarly) {
      ctrl->release();
      ctrl->release();
      pool.holdJobs(false);
    }
    ASSERT_TRUE(waitNewEvent(c.lastEvent, before));
    pool.waitIdle();
    if (!c.releaseEarly) {
      ctrl->release();
      ctrl->release();
    }
    auto const events = host.events();
    ASSERT_GT(events.size(), before);
    for (std::size_t i = before; i < events.size(); ++i) EXPECT_EQ(events[i].isError, 0) << events[i].type;
  }
  EXPECT_EQ(host.events().front().type, kLock);
}
