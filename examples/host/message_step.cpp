// The message centre: how many messages of each type the user has, and how many are new.
#include "run.h"

#include "support/stand_in_cloud.h"

#include <fmt/format.h>

#include <string>

// Scripts its own route before asking, then checks the decoded counts against it. Needs a
// logged-in client.
void messageCount(Run& run) {
  char const* const step = "message count";
  run.cloud.route("GET", "/v2/message/getMessageCount", standin::jsonReply(R"({"code":1,"msg":"ok","data":[
      {"count":3,"newcount":1,"type":1,"title":"System"},
      {"count":5,"newcount":2,"type":2,"title":"Prints"}]})"));
  run.client->getMessageCount();
  auto const counts = run.cloudHost.waitMessageCounts();
  // No value means that no counts arrived; a list of the wrong length is reported separately
  // below.
  if (!counts) return run.transcript.fail(step, run.cloudHost.failure(EventType::MessageCount));
  if (counts->size() != 2) return run.transcript.fail(step, fmt::format("{} message types where the stand-in has 2", counts->size()));
  int all = 0, fresh = 0;
  std::string types;
  for (auto const& c : *counts) {
    all += c.count;
    fresh += c.newcount;
    types += fmt::format("{}{} {} ({} new)", types.empty() ? "" : ", ", c.title ? c.title : "?", c.count, c.newcount);
  }
  // The scripted sums are 3 + 5 = 8 and 1 + 2 = 3. Swapping count and newcount would give 3 and 8
  // and fail.
  if (all != 8 || fresh != 3) return run.transcript.fail(step, "the counts were decoded wrongly: " + types);
  run.transcript.ok(step, fmt::format("{} messages, {} new: {}", all, fresh, types));
}
