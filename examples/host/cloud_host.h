#pragma once
// The host's EventHandler for libskyrest. Everything the library hands over lives only during
// the call, so the handler copies what it keeps: events into plain values, records with their
// cloudCopy function (freed with the matching cloudFree when the handler goes).

#include "progress_bar.h"
#include "waiting.h"

#include <skyrest/event_handler.h>
#include <skyrest/records/account.h>
#include <skyrest/records/reference_data.h>
#include <skyrest/records/storage.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

struct KeptEvent {
  EventType type = EventType::None;
  bool isError = false;
  int code = 0;
  std::string msg;
  std::map<std::string, std::string> values;
};

class CloudHost final : public EmptyEventHandler {
 public:
  explicit CloudHost(ProgressBar& progress) : progress_(progress) {}
  ~CloudHost();
  CloudHost(CloudHost const&) = delete;
  CloudHost& operator=(CloudHost const&) = delete;

  void event(CloudEvent const* event) override;
  void event(LoginResponse const* record) override;
  void event(CountryResponse const* records, unsigned int count) override;
  void event(ProgressResponse const* record) override;

  // The first event of that type not yet taken, waiting for it up to the limit.
  std::optional<KeptEvent> takeEvent(EventType type, std::chrono::milliseconds limit = std::chrono::seconds(15));
  // The host's own copies; valid until the handler is destroyed.
  std::optional<LoginResponse> waitLogin();
  std::vector<CountryResponse> waitCountries();

 private:
  ProgressBar& progress_;
  Waiting waiting_;
  std::vector<KeptEvent> events_;
  std::vector<LoginResponse> logins_;
  std::vector<CountryResponse> countries_;
  bool countriesArrived_ = false;
};
