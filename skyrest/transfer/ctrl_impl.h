#pragma once
// The state of one transfer behind a Ctrl, its progress functions with the stop, pause and
// stall rules, and the completion events of the upload (8) and the download (9).

#include <skyrest/export.h>
#include <skyrest/http/ctrl.h>
#include <skyrest/http/http_client.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace skyrest {
class ClientLife;
}

class SKYREST_API Ctrl::CtrlImpl {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kStallLimit{15000};
  // A transfer must move at least this many bytes within each stall limit: a trickle (a peer
  // sending a few bytes a second) counts as stalled too.
  static constexpr std::uint64_t kStallBytes = 16 * 1024;

  explicit CtrlImpl(CloudClient* client);

  // One PUT of localPath to url with the stored time limit; event 8 is sent before it returns.
  // True when the status is 200; md5 receives the MD5 text of the bytes sent when the storage
  // service answered with an ETag. Only https URLs are accepted (http too when the configured
  // service prefix is http); any other gives status -1 without a request.
  bool Upload(std::string const& url, std::string const& localPath, std::string& md5);
  // HEAD and GET of url into localPath; event 9 is sent before it returns. True on status 0.
  bool Download(std::string const& url, std::string const& localPath, std::string const& md5, int requestID,
                int timeoutSeconds, long bufferSize, bool flag);
  int ucall(HttpClient::progress const& progress);
  int dcall(HttpClient::progress const& progress);

  // The host's requests; applied by the transfer thread at its next progress call.
  void requestStop();
  bool requestState(HttpClient::State state);

  // Sends the one completion event of eventType (8 or 9) for status, with the requestID.
  void sendCompletion(int eventType, int status);

  // How long the byte count may stand still; tests shorten it. Set before the transfer starts.
  void setStallLimit(std::chrono::milliseconds limit) { stallLimit = limit; }

  // The client to report to; null once the host has released it, which it may do inside one of
  // the transfer's own reports or events: the transfer then goes on without a word, and the
  // upload chain ends with it.
  CloudClient* reportTo() const;

  CloudClient* client;
  HttpClient http;
  std::int32_t requestID = 0;
  std::atomic<std::int32_t> stop{0};
  std::string localPath;
  std::string name;
  std::int32_t timeoutMs = 0;
  Clock::time_point lastGrowth;  // when the byte count last grew by kStallBytes (or reached the end)
  std::uint64_t maxCount = 0;     // the byte count then
  std::int32_t forcedStatus = 0;

 private:
  friend class Ctrl;

  // Starts the stall clock and opens the handle to pause and resume requests.
  void begin();
  int onProgress(int type, HttpClient::progress const& progress);

  std::shared_ptr<skyrest::ClientLife> const life;  // the client's, null without a client
  std::chrono::milliseconds stallLimit = kStallLimit;
  std::atomic<bool> setUp{false};
  std::atomic<int> pendingState{0};  // 0: none, else an HttpClient::State
  std::atomic<int> holders{1};       // the host's hold and every further one
};
