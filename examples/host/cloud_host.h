#pragma once
// The host's EventHandler for libskyrest. Everything the library hands over lives only during
// the call, so the handler copies what it keeps: events into plain values, records with their
// cloudCopy function (freed with the matching cloudFree when the handler goes).

#include "kept_records.h"
#include "progress_bar.h"
#include "waiting.h"

#include <skyrest/event_handler.h>
#include <skyrest/records/account.h>
#include <skyrest/records/cloud_files.h>
#include <skyrest/records/messages.h>
#include <skyrest/records/printer_detail.h>
#include <skyrest/records/printer_list.h>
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

  // The value under key, empty when the event has none.
  std::string value(std::string const& key) const {
    auto const found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  }
};

// An event's code word and message, for a failed step's line.
std::string describe(KeptEvent const& event);

// One page of the cloud file list.
struct FilePage {
  std::vector<FileInfoResponse> files;
  Paging paging;
};

class CloudHost final : public EmptyEventHandler {
 public:
  explicit CloudHost(ProgressBar& progress) : progress_(progress) {}
  CloudHost(CloudHost const&) = delete;
  CloudHost& operator=(CloudHost const&) = delete;

  void event(CloudEvent const* event) override;
  void event(LoginResponse const* record) override;
  void event(CountryResponse const* records, unsigned int count) override;
  void event(ProgressResponse const* record) override;
  void event(FileInfoResponse const* records, unsigned int count, unsigned int page, unsigned int pageCount,
             unsigned int total) override;
  void event(PrinterResponse const* records, unsigned int count) override;
  void event(PrinterDetailResponse const* record) override;
  void event(MessageCountResponse const* records, unsigned int count) override;

  // The first event of that type not yet taken, waiting for it up to the limit.
  std::optional<KeptEvent> takeEvent(EventType type, std::chrono::milliseconds limit = std::chrono::seconds(15));
  // What a call answered instead of its records: its event described, or that none came.
  std::string failure(EventType type);

  // The host's own copies of what a call delivered, valid until the handler is destroyed;
  // nothing when the call answered with an event of its type instead, or not in time.
  std::optional<LoginResponse> waitLogin();
  std::vector<CountryResponse> waitCountries();
  std::optional<FilePage> waitFileList();
  std::optional<std::vector<PrinterResponse>> waitPrinters();
  std::optional<PrinterDetailResponse> waitPrinterDetail();
  std::optional<std::vector<MessageCountResponse>> waitMessageCounts();

 private:
  template <typename Kept>
  void keep(Kept& kept, typename Kept::Record const* records, unsigned int count, Paging paging = {});
  template <typename Kept>
  std::optional<std::vector<typename Kept::Record>> waitRecords(Kept const& kept, EventType type);

  ProgressBar& progress_;
  Waiting waiting_;
  std::vector<KeptEvent> events_;
  KeptRecords<LoginResponse, cloudCopyLoginResponse, cloudFreeLoginResponse> logins_;
  KeptRecords<CountryResponse, cloudCopyCountryResponse, cloudFreeCountryResponse> countries_;
  KeptRecords<FileInfoResponse, cloudCopyFileInfoResponse, cloudFreeFileInfoResponse> files_;
  KeptRecords<PrinterResponse, cloudCopyPrinterResponse, cloudFreePrinterResponse> printers_;
  KeptRecords<PrinterDetailResponse, cloudCopyPrinterDetailResponse, cloudFreePrinterDetailResponse> details_;
  KeptRecords<MessageCountResponse, cloudCopyMessageCountResponse, cloudFreeMessageCountResponse> messageCounts_;
};
