#pragma once
// A client on the stand-in cloud with a host that records, in order, every event and progress
// report it gets (copied during the call), and hooks that run inside the host's calls.

#include "support/stand_in_cloud.h"
#include "support/test_task_pool.h"

#include <skyrest/cloud_api.h>
#include <skyrest/event_handler.h>
#include <skyrest/http/ctrl.h>
#include <skyrest/records/storage.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace transfertest {

// The transfers' event types and the service steps of the upload chain.
namespace names {
inline constexpr int kLock = 5, kUnlock = 6, kConfirm = 7, kUpload = 8, kDownloadDone = 9;
inline constexpr char kLockPath[] = "/v2/cloud_storage/lockStorageSpace";
inline constexpr char kConfirmPath[] = "/v2/profile/newUploadFile";
inline constexpr char kUnlockPath[] = "/v2/cloud_storage/unlockStorageSpace";
}  // namespace names

struct SeenEvent {
  int type;
  int isError;
  int code;
  std::map<std::string, std::string> values;
};

class Host : public EmptyEventHandler {
 public:
  void event(CloudEvent const* e) override {
    SeenEvent seen{static_cast<int>(e->type), e->isError, e->code, {}};
    if (char* keys = e->Keys()) {
      for (char const* key = keys; *key; key += std::strlen(key) + 1) seen.values[key] = e->GetValue(key);
      cloud_freeMemory(keys);
    }
    {
      std::lock_guard lock(mutex_);
      events_.push_back(seen);
      order_.push_back(seen.type);
    }
    if (onEvent) onEvent(seen);
    changed_.notify_all();
  }
  void event(ProgressResponse const* p) override {
    {
      std::lock_guard lock(mutex_);
      progress_.push_back(*p);
      if (order_.empty() || order_.back() != kProgress) order_.push_back(kProgress);
    }
    if (onProgress) onProgress(*p);
    changed_.notify_all();
  }

  // Event types in order, with one kProgress for each run of progress reports.
  static constexpr int kProgress = 0;
  std::vector<int> order() {
    std::lock_guard lock(mutex_);
    return order_;
  }
  std::vector<SeenEvent> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<ProgressResponse> progress() {
    std::lock_guard lock(mutex_);
    return progress_;
  }
  // Waits until an event of type has arrived; returns the last one.
  SeenEvent waitEvent(int type, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    SeenEvent found{-1, -1, 0, {}};
    changed_.wait_for(lock, limit, [&] {
      for (auto const& e : events_)
        if (e.type == type) found = e;
      return found.type == type;
    });
    return found;
  }

  // Run inside the host's calls, on the delivering thread.
  std::function<void(SeenEvent const&)> onEvent;
  std::function<void(ProgressResponse const&)> onProgress;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SeenEvent> events_;
  std::vector<ProgressResponse> progress_;
  std::vector<int> order_;
};

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cloud_setupApi(nullptr, 0);
    cloud_setPrefix(cloud.url("/").c_str());
    client = cloud_newCloudClient(&host, &pool);
    ASSERT_NE(client, nullptr);
    client->config()->updateToken("tok", 0);
    dir = std::filesystem::temp_directory_path() /
          ("transfers-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    pool.waitIdle();
    if (client) client->release();
    pool.release();
    cloud_setPrefix("");
    std::filesystem::remove_all(dir);
  }

  std::string file(std::string const& name, std::string const& bytes) {
    std::string const path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string read(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Names in the test's folder, to see that nothing was left behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (auto const& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  }
  static standin::Reply json(std::string body, int status = 200) {
    return standin::jsonReply(std::move(body), status);
  }
  // One download of url through a pool and a client made now, so that their threads see what
  // the calling thread set up before (a small file system, the trusted test CA); local records
  // what the host gets. Returns the completion event.
  static SeenEvent downloadOnFreshThreads(Host& local, std::string const& url, std::string const& target,
                                          std::string const& md5 = "") {
    standin::TestTaskPool workers(1);
    ICloudClient* other = cloud_newCloudClient(&local, &workers);
    Ctrl* ctrl = other->downloadFile(url.c_str(), target.c_str(), md5.c_str(), 1, 5, 0);
    SeenEvent const done = local.waitEvent(names::kDownloadDone, std::chrono::seconds(60));
    workers.waitIdle();
    ctrl->release();
    other->release();
    workers.release();
    return done;
  }

  standin::StandInCloud cloud;
  standin::TestTaskPool pool{4};
  Host host;
  ICloudClient* client = nullptr;
  std::filesystem::path dir;
};

// Code words of the transfer events: the status in the low 26 bits, always the low category.
constexpr int transferCode(int status) { return (status & 0x3FFFFFF) | 0x08000000; }

}  // namespace transfertest
