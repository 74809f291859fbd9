#include "cloud_host.h"

#include <skyrest/cloud_api.h>

#include <algorithm>
#include <cstring>

CloudHost::~CloudHost() {
  for (auto& login : logins_) cloudFreeLoginResponse(&login);
  for (auto& country : countries_) cloudFreeCountryResponse(&country);
}

void CloudHost::event(CloudEvent const* event) {
  if (event == nullptr) return;
  KeptEvent kept{event->type, event->isError != 0, event->code, event->msg ? event->msg : "", {}};
  // The key list is a new text of the library's: the host frees it with cloud_freeMemory.
  if (char* keys = event->Keys()) {
    for (char const* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
      char const* value = event->GetValue(key);
      kept.values[key] = value ? value : "";
    }
    cloud_freeMemory(keys);
  }
  waiting_.update([&] { events_.push_back(std::move(kept)); });
}

void CloudHost::event(LoginResponse const* record) {
  if (record == nullptr) return;
  LoginResponse copy = *record;  // plain memory first, then the deep copy takes its own texts
  cloudCopyLoginResponse(&copy);
  waiting_.update([&] { logins_.push_back(copy); });
}

void CloudHost::event(CountryResponse const* records, unsigned int count) {
  std::vector<CountryResponse> copies;
  for (unsigned int i = 0; records != nullptr && i < count; ++i) {
    copies.push_back(records[i]);
    cloudCopyCountryResponse(&copies.back());
  }
  waiting_.update([&] {
    countries_.insert(countries_.end(), copies.begin(), copies.end());
    countriesArrived_ = true;
  });
}

void CloudHost::event(ProgressResponse const* record) {
  // The record holds no pointer; reading it inside the call is all the bar needs.
  if (record == nullptr) return;
  if (record->type == 2)
    progress_.draw("upload", record->ulnow, record->ultotal);
  else
    progress_.draw("download", record->dlnow, record->dltotal);
}

std::optional<KeptEvent> CloudHost::takeEvent(EventType type, std::chrono::milliseconds limit) {
  auto const match = [&] { return std::find_if(events_.begin(), events_.end(), [&](auto& e) { return e.type == type; }); };
  std::optional<KeptEvent> taken;
  waiting_.waitFor([&] { return match() != events_.end(); }, limit);
  waiting_.update([&] {
    if (auto const found = match(); found != events_.end()) {
      taken = std::move(*found);
      events_.erase(found);
    }
  });
  return taken;
}

std::optional<LoginResponse> CloudHost::waitLogin() {
  // A failed login arrives as an event of its type instead of a record.
  auto const failed = [&] { return std::any_of(events_.begin(), events_.end(), [](auto& e) { return e.type == EventType::Login; }); };
  if (!waiting_.waitFor([&] { return !logins_.empty() || failed(); })) return std::nullopt;
  return waiting_.read([&]() -> std::optional<LoginResponse> {
    if (logins_.empty()) return std::nullopt;
    return logins_.front();
  });
}

std::vector<CountryResponse> CloudHost::waitCountries() {
  waiting_.waitFor([&] { return countriesArrived_; });
  return waiting_.read([&] { return countries_; });
}
