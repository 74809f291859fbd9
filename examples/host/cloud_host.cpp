/*
 * Copies what the library's callbacks deliver and lets the host's steps wait for it. Callbacks
 * store events and records through waiting_, and the wait functions block on it until something
 * fitting arrives or the time is up. An event leaves the store when it is taken. waitRecords only
 * looks at events, so after a failed call failure() can still take the one that explains it.
 */
#include "cloud_host.h"

#include <skyrest/cloud_api.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

std::string describe(KeptEvent const& event) {
  // The cast makes a negative code print as its bit pattern: -1 becomes 0xFFFFFFFF instead of a
  // signed number.
  return fmt::format("code word 0x{:08X}{}{}", static_cast<unsigned>(event.code), event.msg.empty() ? "" : ", ",
                     event.msg);
}

void CloudHost::event(CloudEvent const* event) {
  if (event == nullptr) return;
  KeptEvent kept{event->type, event->isError != 0, event->code, event->msg ? event->msg : "", {}};
  // The key list is a new text of the library's: the host frees it with cloud_freeMemory.
  if (char* keys = event->Keys()) {
    // The keys stand one after another, each closed by a zero byte, and an empty key ends the
    // list: "id\0name\0\0" gives id, then name.
    for (char const* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
      char const* value = event->GetValue(key);
      kept.values[key] = value ? value : "";
    }
    cloud_freeMemory(keys);
  }
  // The event is complete before the lock is taken, so a waiting step never sees one without its
  // values.
  waiting_.update([&] { events_.push_back(std::move(kept)); });
}

// The deep copies are made inside the call, outside the lock; the lock covers only the hand-over.
template <typename Kept>
void CloudHost::keep(Kept& kept, typename Kept::Record const* records, unsigned int count, Paging paging) {
  auto const copies = Kept::copy(records, count);
  waiting_.update([&] { kept.add(copies, paging); });
}

void CloudHost::event(LoginResponse const* record) {
  if (record != nullptr) keep(logins_, record, 1);
}

void CloudHost::event(CountryResponse const* records, unsigned int count) { keep(countries_, records, count); }

void CloudHost::event(FileInfoResponse const* records, unsigned int count, unsigned int page, unsigned int pageCount,
                      unsigned int total) {
  keep(files_, records, count, Paging{page, pageCount, total});
}

void CloudHost::event(PrinterResponse const* records, unsigned int count) { keep(printers_, records, count); }

void CloudHost::event(PrinterDetailResponse const* record) {
  if (record != nullptr) keep(details_, record, 1);
}

void CloudHost::event(MessageCountResponse const* records, unsigned int count) {
  keep(messageCounts_, records, count);
}

void CloudHost::event(ProgressResponse const* record) {
  // The record holds no pointer; reading it inside the call is all the bar needs.
  if (record == nullptr) return;
  // Type 2 is drawn from the upload counters, every other type from the download ones.
  if (record->type == 2)
    progress_.draw("upload", record->ulnow, record->ultotal);
  else
    progress_.draw("download", record->dlnow, record->dltotal);
}

std::optional<KeptEvent> CloudHost::takeEvent(EventType type, std::chrono::milliseconds limit) {
  // Finds the oldest event of the type. The search runs again inside the update, since the wait is
  // a separate step and an iterator from it could be stale once another event is added.
  auto const match = [&] { return std::find_if(events_.begin(), events_.end(), [&](auto& e) { return e.type == type; }); };
  std::optional<KeptEvent> taken;
  waiting_.waitFor([&] { return match() != events_.end(); }, limit);
  // This runs after a time-out too; with no match the result stays empty.
  waiting_.update([&] {
    if (auto const found = match(); found != events_.end()) {
      taken = std::move(*found);
      events_.erase(found);
    }
  });
  return taken;
}

std::string CloudHost::failure(EventType type) {
  // A limit of zero takes only an event that is already there. It is removed, so a second call
  // would not describe it again.
  auto const event = takeEvent(type, std::chrono::milliseconds(0));
  return event ? describe(*event) : "no answer";
}

template <typename Kept>
std::optional<std::vector<typename Kept::Record>> CloudHost::waitRecords(Kept const& kept, EventType type) {
  // A call that fails answers with an event of its type instead of its records.
  auto const failed = [&] { return std::any_of(events_.begin(), events_.end(), [&](auto& e) { return e.type == type; }); };
  // Waiting for either outcome lets a failed call end the wait at once instead of using up the
  // time limit.
  waiting_.waitFor([&] { return kept.arrived() || failed(); });
  return waiting_.read([&]() -> std::optional<std::vector<typename Kept::Record>> {
    // Records are looked at first, so they are returned even when an event of the same type is
    // also stored.
    if (!kept.arrived()) return std::nullopt;
    return kept.records();
  });
}

std::optional<LoginResponse> CloudHost::waitLogin() {
  auto const records = waitRecords(logins_, EventType::Login);
  // An answer without a record counts as no login, which also keeps front() off an empty vector.
  if (!records || records->empty()) return std::nullopt;
  return records->front();
}

std::vector<CountryResponse> CloudHost::waitCountries() {
  // A failed call and an empty country list look the same to the caller here.
  return waitRecords(countries_, EventType::Countries).value_or(std::vector<CountryResponse>{});
}

std::optional<FilePage> CloudHost::waitFileList() {
  auto records = waitRecords(files_, EventType::FileList);
  if (!records) return std::nullopt;
  return FilePage{std::move(*records), waiting_.read([&] { return files_.paging(); })};
}

std::optional<std::vector<PrinterResponse>> CloudHost::waitPrinters() {
  // The optional keeps an answer with no printers, an empty vector, apart from no answer at all.
  return waitRecords(printers_, EventType::PrinterList);
}

std::optional<PrinterDetailResponse> CloudHost::waitPrinterDetail() {
  auto const records = waitRecords(details_, EventType::PrinterDetail);
  if (!records || records->empty()) return std::nullopt;
  return records->front();
}

std::optional<std::vector<MessageCountResponse>> CloudHost::waitMessageCounts() {
  return waitRecords(messageCounts_, EventType::MessageCount);
}
