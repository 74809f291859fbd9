// The project information holds array blocks inside arrays and nested records. A host that
// polls it must not grow: every block a reply allocated is released after the host's call,
// also when the read is ended by a failed allocation. Array blocks come from operator new[],
// which this test counts and makes fail on demand; texts are checked by LeakSanitizer in the
// sanitizer build.

#include "print_job_host.h"
#include "record_fixtures.h"
#include "support/counted_arrays.h"

#include <skyrest/api/print_jobs/print_job_replies.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

namespace {

// What the reply handler gave its completion.
struct Seen {
  int code = -1;
  std::uint64_t monitors = 0;
  std::uint64_t limits = 0;
};

void handleProjectReply(std::string const& text, Seen& seen) {
  using Reply = ResponseBase<ProjectInfoResponse>;
  auto* handler = new FunctionHandler<Reply>([&](int, Reply const& reply, CONTENT_TYPE_ID, IHeader*) {
    seen.code = reply.code;
    seen.monitors = reply.data.monitor.count;
    seen.limits = reply.data.temp.limit.nozzle_temp_limit.count;
  });
  std::vector<char> body(text.begin(), text.end());
  handler->handler(200, body.data(), static_cast<unsigned int>(body.size()), CONTENT_TYPE_JSON, nullptr);
}

}  // namespace

TEST(ProjectInfoMemory, TheReplyHandlerReleasesEveryBlock) {
  long const before = counted_arrays::live.load();
  Seen seen;
  handleProjectReply(printjobtest::reply(printjobtest::kProjectInfo), seen);
  EXPECT_EQ(seen.code, 1);
  EXPECT_EQ(seen.monitors, 1u);
  EXPECT_EQ(seen.limits, 2u);
  EXPECT_EQ(counted_arrays::live.load(), before);
}

TEST(ProjectInfoMemory, AReadEndedByAFailedBlockReleasesWhatItRead) {
  std::string const text = printjobtest::reply(printjobtest::kProjectInfo);
  long const before = counted_arrays::live.load();
  bool completed = false;
  for (long allowed = 0; !completed && allowed < 64; ++allowed) {
    SCOPED_TRACE(allowed);
    Seen seen;
    {
      counted_arrays::Limit limit(allowed);
      handleProjectReply(text, seen);
    }
    EXPECT_EQ(counted_arrays::live.load(), before) << "blocks of the abandoned read were not released";
    completed = seen.code == 1;
    // An abandoned read reaches the completion as the reply that was not decoded.
    if (!completed) EXPECT_EQ(seen.code, 0);
  }
  EXPECT_TRUE(completed);
}

namespace {

// Copies each project record during the call and releases the copy at once, as a host that
// only looks at the record does.
class PollingHost : public servicetest::Host {
 public:
  void event(ProjectInfoResponse const* record) override {
    ProjectInfoResponse copy = *record;
    cloudCopyProjectInfoResponse(&copy);
    cloudFreeProjectInfoResponse(&copy);
    std::lock_guard lock(mutex_);
    ++projects;
    changed_.notify_all();
  }
  using Host::event;

  bool waitProjects(long n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return projects >= n; });
  }

  long projects = 0;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

// The handler releases its record just after the host's call returns: wait for that.
bool blocksSettleAtMost(long expected) {
  auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (counted_arrays::live.load() > expected) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

class ProjectInfoPolling : public servicetest::CloudTestOf<PollingHost> {};

TEST_F(ProjectInfoPolling, AThousandAnswersLeaveNothingBehind) {
  cloud.route("GET", "/v2/project/info", json(printjobtest::reply(printjobtest::kProjectInfo)));
  client->config()->updateToken("tok", 0);
  constexpr long kWarmUp = 20;
  constexpr long kPolls = 1000;
  constexpr long kBatch = 20;
  for (long i = 0; i < kWarmUp; ++i) client->projectInfo(1);
  ASSERT_TRUE(host.waitProjects(kWarmUp));
  // The last warm-up records may still be held by their handlers here, so the count may only
  // fall below this later; a leak of even one block per answer would end far above it.
  long const baseline = counted_arrays::live.load();
  for (long done = 0; done < kPolls; done += kBatch) {
    for (long i = 0; i < kBatch; ++i) client->projectInfo(1);
    ASSERT_TRUE(host.waitProjects(kWarmUp + done + kBatch));
  }
  EXPECT_TRUE(blocksSettleAtMost(baseline)) << counted_arrays::live.load() - baseline << " blocks more than before";
  EXPECT_TRUE(host.events.empty());
}
