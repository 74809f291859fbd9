/*
 * Stores the first temperature report and counts the rest, passing each access to the shared
 * fields through waiting_.
 */
#include "push_host.h"

namespace {
std::string text(char const* value) { return value ? value : ""; }
}  // namespace

void PushHost::onReportTempature(Event const& event, Velmorin::SkyPush::Report::Tempature const* report) {
  KeptCloudReport kept{event.event, event.action, text(event.device), text(event.state), text(event.msgid), {}};
  // A null report still keeps the envelope, with the temperature left at its initial value.
  if (report != nullptr) kept.temperature = *report;
  waiting_.update([&] {
    ++reports_;
    // Later temperature reports raise the count but do not replace the first.
    if (!temperature_) temperature_ = std::move(kept);
  });
}

void PushHost::other(Event const&) {
  waiting_.update([&] {
    ++reports_;
    ++unexpected_;
  });
}

std::optional<KeptCloudReport> PushHost::waitTemperature() {
  waiting_.waitFor([&] { return temperature_.has_value(); });
  return waiting_.read([&] { return temperature_; });
}

int PushHost::reports() {
  return waiting_.read([&] { return reports_; });
}

int PushHost::unexpected() {
  return waiting_.read([&] { return unexpected_; });
}
