#pragma once
// The host of the calls target: every EventHandler overload counts as one completion of the
// call under way. Inside each, the host reads what it was given as a host would: it copies each
// record with cloudCopy<X> and frees the copy, and reads every value of an event. With
// releaseInside it releases the client inside its first handler call, as a host that gives up
// on a reply does.

#include <skyrest/cloud_api.h>
#include <skyrest/event_handler.h>
#include <skyrest/records/account.h>
#include <skyrest/records/cloud_files.h>
#include <skyrest/records/farm_slicer_file.h>
#include <skyrest/records/farm_task_list.h>
#include <skyrest/records/messages.h>
#include <skyrest/records/multi_color_box.h>
#include <skyrest/records/print_job_details.h>
#include <skyrest/records/print_job_lists.h>
#include <skyrest/records/print_job_project.h>
#include <skyrest/records/printer_add.h>
#include <skyrest/records/printer_control_token.h>
#include <skyrest/records/printer_detail.h>
#include <skyrest/records/printer_list.h>
#include <skyrest/records/printer_print_options.h>
#include <skyrest/records/printer_send_file.h>
#include <skyrest/records/printer_shelves.h>
#include <skyrest/records/printer_status.h>
#include <skyrest/records/printer_tool_tips.h>
#include <skyrest/records/reference_data.h>
#include <skyrest/records/storage.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace callfuzz {

struct Completion {
  bool isEvent = false;
  EventType type = EventType::None;  // of an event
};

class CompletionLog final : public EventHandler {
 public:
  // The client the host releases: inside its first handler call when releaseInside, otherwise
  // (or when no handler call came) by whoever takes it first.
  void own(ICloudClient* client, bool releaseInside) {
    client_.store(client);
    releaseInside_ = releaseInside;
  }
  // The client, unless the host has released it already; the caller releases it.
  ICloudClient* take() { return client_.exchange(nullptr); }

  // Whether a completion arrived within wait.
  bool waitForOne(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, wait, [&] { return !completions_.empty(); });
  }
  std::vector<Completion> completions() {
    std::lock_guard lock(mutex_);
    return completions_;
  }

  void event(CloudEvent const* e) override {
    if (e) read(*e);
    note({true, e ? e->type : EventType::None});
  }

#define CALLFUZZ_RECORD(Record)                              \
  void event(Record const* record) override {                \
    keep(record, 1, cloudCopy##Record, cloudFree##Record);   \
    note({});                                                \
  }
#define CALLFUZZ_LIST(Record)                                              \
  void event(Record const* records, unsigned int count) override {         \
    keep(records, count, cloudCopy##Record, cloudFree##Record);            \
    note({});                                                              \
  }
#define CALLFUZZ_PAGE(Record)                                                                             \
  void event(Record const* records, unsigned int count, unsigned int, unsigned int, unsigned int) override { \
    keep(records, count, cloudCopy##Record, cloudFree##Record);                                           \
    note({});                                                                                             \
  }
  CALLFUZZ_RECORD(UserInfoResponse)
  CALLFUZZ_RECORD(RegionResponse)
  CALLFUZZ_RECORD(LoginResponse)
  CALLFUZZ_RECORD(GetExternalShelvesResponse)
  CALLFUZZ_LIST(PrinterResponse)
  CALLFUZZ_LIST(MaterialResponse)
  CALLFUZZ_LIST(CountryResponse)
  CALLFUZZ_PAGE(FileInfoResponse)
  CALLFUZZ_PAGE(PrintHistoryResponse)
  CALLFUZZ_RECORD(PrintProjectDetailResponse)
  CALLFUZZ_RECORD(ProjectInfoResponse)
  CALLFUZZ_RECORD(ModelInfoResponse)
  CALLFUZZ_RECORD(GCodeInfoResponse)
  CALLFUZZ_RECORD(ProgressResponse)
  CALLFUZZ_RECORD(AddPrinterResponse)
  CALLFUZZ_RECORD(PrinterDetailResponse)
  CALLFUZZ_LIST(MessageCountResponse)
  CALLFUZZ_PAGE(MessageListResponse)
  CALLFUZZ_PAGE(PrintTaskResponse)
  CALLFUZZ_RECORD(TokenResponse)
  CALLFUZZ_LIST(ReasonResponse)
  CALLFUZZ_LIST(PrinterStatusResponse)
  CALLFUZZ_RECORD(SlicerConfigResponse)
  CALLFUZZ_LIST(SlicerConfigResponse)
  CALLFUZZ_RECORD(AccessTokenResponse)
  CALLFUZZ_LIST(PrintOptionsResponse)
  CALLFUZZ_RECORD(EngineVersion)
  CALLFUZZ_RECORD(UpdateResponse)
  CALLFUZZ_PAGE(TaskListResponse)
  CALLFUZZ_RECORD(SlicerFileInfoResponse)
  CALLFUZZ_RECORD(SendFileToPrintersResponse)
  CALLFUZZ_RECORD(PrinterToolResponse)
#undef CALLFUZZ_RECORD
#undef CALLFUZZ_LIST
#undef CALLFUZZ_PAGE
  void event(MultiBoxInfoResponse const* records, unsigned int count, int) override {
    keep(records, count, cloudCopyMultiBoxInfoResponse, cloudFreeMultiBoxInfoResponse);
    note({});
  }

 private:
  template <typename T>
  static void keep(T const* records, unsigned int count, void (*copy)(T*), void (*release)(T*)) {
    if (!records && count != 0) __builtin_trap();
    for (unsigned int i = 0; i < count; ++i) {
      T kept = records[i];
      copy(&kept);
      release(&kept);
    }
  }

  static void read(CloudEvent const& e) {
    if (e.msg) (void)std::strlen(e.msg);
    char* const keys = e.Keys();
    int listed = 0;
    for (char const* key = keys; key && *key; key += std::strlen(key) + 1, ++listed) {
      char const* const value = e.GetValue(key);
      if (!value) __builtin_trap();  // a listed key without its value
      (void)std::strlen(value);
    }
    cloud_freeMemory(keys);
    if (listed != e.KeyCount()) __builtin_trap();
  }

  void note(Completion completion) {
    if (releaseInside_)
      if (ICloudClient* const client = take()) client->release();
    std::lock_guard lock(mutex_);
    completions_.push_back(completion);
    arrived_.notify_all();
  }

  std::atomic<ICloudClient*> client_{nullptr};
  bool releaseInside_ = false;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Completion> completions_;
};

}  // namespace callfuzz
