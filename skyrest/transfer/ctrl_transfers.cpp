// Upload and Download of the transfer handle: the exchange on this thread, then its one
// completion event.
#include <skyrest/detail/impl/cloud_client.h>
#include <skyrest/detail/impl/global_config.h>
#include <skyrest/detail/impl/url_index.h>
#include <skyrest/transfer/ctrl_impl.h>

#include <common/status_text.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kNotSetUp = -1;
constexpr int kUploadDone = 200;
constexpr std::int32_t kCodeMask = 0x3FFFFFF;
constexpr std::int32_t kTransferCategory = 0x08000000;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// A presigned URL carries the right to write into the user's space: it goes out over TLS only,
// unless the service itself is configured on plain http (a local test service).
bool uploadUrlAllowed(std::string const& url) {
  if (startsWithNoCase(url, "https://")) return true;
  if (!startsWithNoCase(url, "http://")) return false;
  std::string const service =
      Singleton<GlobalConfig>::instance()->catUrl(static_cast<unsigned int>(UrlIndex::LockStorageSpaceV2));
  return startsWithNoCase(service, "http://");
}

}  // namespace

void Ctrl::CtrlImpl::sendCompletion(int eventType, int status) {
  CloudClient* const owner = reportTo();
  if (owner == nullptr) return;
  int const success = eventType == static_cast<int>(EventType::UploadFile) ? kUploadDone : 0;
  try {
    std::unique_ptr<CloudEvent> const event(owner->mkEvent(status != success ? 1 : 0,
                                                            static_cast<EventType>(eventType),
                                                            (status & kCodeMask) | kTransferCategory,
                                                            StatusText(status)));
    event->SetValue("requestID", std::to_string(requestID).c_str());
    owner->sendEventToHandler(event.get());
  } catch (...) {
    // The host's handler threw, or memory ran out: nothing may unwind into the pool.
  }
}

bool Ctrl::CtrlImpl::Upload(std::string const& url, std::string const& path, std::string& md5) {
  md5.clear();
  begin();
  int status = kNotSetUp;
  if (uploadUrlAllowed(url))
    status = http.UploadFile(url, path, md5, timeoutMs,
                             [this](HttpClient::progress const& progress) { return ucall(progress); });
  if (forcedStatus > 0) status = forcedStatus;
  sendCompletion(static_cast<int>(EventType::UploadFile), status);
  return status == kUploadDone;
}

bool Ctrl::CtrlImpl::Download(std::string const& url, std::string const& path, std::string const& md5, int id,
                              int timeoutSeconds, long bufferSize, bool flag) {
  requestID = id;
  begin();
  int status = http.DownloadFile(url, path, md5, timeoutSeconds,
                                 [this](HttpClient::progress const& progress) { return dcall(progress); }, flag,
                                 bufferSize);
  if (forcedStatus > 0) status = forcedStatus;
  sendCompletion(static_cast<int>(EventType::DownloadFile), status);
  return status == 0;
}
