// downloadFile: one job on the client's pool that runs the handle's download.
#include <skyrest/detail/impl/client_life.h>
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/transfer/ctrl_hold.h>
#include <skyrest/transfer/ctrl_impl.h>
#include <skyrest/itask_pool.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {
constexpr int kNotSetUp = -1;
}  // namespace

Ctrl* CloudClient::downloadFile(char const* url, char const* localPath, char const* md5, unsigned int requestID,
                                unsigned int timeoutSec, long maxBuffer) {
  if (url == nullptr || localPath == nullptr || md5 == nullptr) return nullptr;
  Ctrl* ctrl = nullptr;
  try {
    ctrl = new Ctrl(this);
  } catch (...) {
    return nullptr;
  }
  auto const id = static_cast<int>(requestID);
  // The download takes its HEAD time limit as an int: a larger one would turn negative, which
  // means none.
  int const timeout = static_cast<int>(std::min<unsigned int>(timeoutSec, std::numeric_limits<int>::max()));
  bool queued = false;
  try {
    // The job holds the handle: a job dropped unrun, or a host that releases early, frees it last.
    // It runs only while the client lives; releasing the client waits for a running download.
    queued = taskPool() != nullptr &&
             taskPool()->enqueue([held = skyrest::http::holdCtrl(ctrl), life = life(), address = std::string(url),
                                  path = std::string(localPath), expected = std::string(md5), id, timeout,
                                  maxBuffer] {
               if (!life->enter()) return;  // the client is gone: nobody to report to
               struct Leave {
                 skyrest::ClientLife& life;
                 ~Leave() { life.leave(); }
               } const leave{*life};
               held->impl()->Download(address, path, expected, id, timeout, maxBuffer, false);
             });
  } catch (...) {
    queued = false;
  }
  if (!queued) {
    // Nothing else uses the handle now: the host still learns that this transfer has ended.
    ctrl->impl()->requestID = id;
    ctrl->impl()->sendCompletion(static_cast<int>(EventType::DownloadFile), kNotSetUp);
  }
  return ctrl;
}
