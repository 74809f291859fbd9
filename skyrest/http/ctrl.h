#pragma once
// Ctrl: the handle on one upload or download that uploadFile and downloadFile return.
//
// stop, pause and resume may be called from any thread at any time until the host releases the
// handle; the transfer thread takes them over at its next progress call. release drops the
// host's hold only: a transfer that is queued or running keeps the handle alive until it has
// sent its completion event and, for an upload, until the confirmation or unlock has been
// queued, so releasing early (even inside the completion event) is safe. A second release by the
// host does nothing as long as the client that made the handle lives (the handle's empty shell
// is kept until then).
//
// A transfer whose byte count does not grow by 16 KiB within 15 seconds (one that stands still,
// or a trickle) ends with status 6. A paused transfer does not grow either: a pause longer than
// that limit ends the transfer.

#include <skyrest/export.h>
#include <skyrest/icontrl.h>

#include <atomic>
#include <memory>

class CloudClient;

namespace skyrest::http {
class CtrlShelf;
}

class SKYREST_API Ctrl final : public IContrl {
 public:
  class CtrlImpl;

  explicit Ctrl(CloudClient* client);
  ~Ctrl();
  Ctrl(Ctrl const&) = delete;
  Ctrl& operator=(Ctrl const&) = delete;

  // Always true; the transfer ends with status 42 at its next progress call.
  bool stop() override;
  // False while no transfer has been set up on this handle yet.
  bool pause() override;
  bool resume() override;
  void release() override;

  // Name and local path must not be null (false, nothing stored).
  bool SetUploadInfo(char const* name, char const* localPath, unsigned int requestID, int timeoutMs);
  CtrlImpl* impl();

  // A further holder next to the host (a queued or running transfer, the upload chain); each
  // hold ends with one drop, and the last drop frees the transfer state (the shell goes with
  // the client, or at once when the client is gone).
  void hold();
  void drop();

 private:
  CtrlImpl* impl_;
  std::shared_ptr<skyrest::http::CtrlShelf> shelf_;
  std::atomic<bool> hostReleased_{false};
};
