// uploadFile: space lock, the PUT to the presigned address, then confirmation or unlock.
#include <skyrest/api/storage/chain_event.h>
#include <skyrest/api/storage/storage_records.h>
#include <skyrest/api/storage/upload_chain_replies.h>
#include <skyrest/detail/impl/send_helpers.h>
#include <skyrest/detail/records/envelope.h>
#include <skyrest/transfer/ctrl_hold.h>
#include <skyrest/transfer/ctrl_impl.h>
#include <skyrest/detail/records/reference_data.h>

#include <common/files.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <string>

namespace {

using skyrest::storage::kHttpOk;
using skyrest::storage::sendChainEvent;
constexpr int kNotSent = -1;

// What the lock completion needs until the PUT has ended and the next step is queued. The hold
// keeps the handle alive even when the host releases it during the transfer.
struct ChainState {
  std::shared_ptr<Ctrl> ctrl;
  std::string localPath;
  int officialFileType;
  int officialFileId;
  std::string officialFileKey;
};

// Sends one step of the chain. A step the pool refuses is never answered, yet the host is owed
// its end: it then gets the step's failure event, as for a step that could not be sent.
template <typename R, typename F>
void post(CloudClient* client, UrlIndex endpoint, std::string const& body, EventType type,
          std::string const& requestID, F completion) {
  auto const answered = std::make_shared<std::atomic<bool>>(false);
  bool const queued = skyrest::send_detail::send<R>(
      client, endpoint, skyrest::send_detail::kMethodPost, body, true, CONTENT_TYPE_JSON,
      [answered, completion = std::move(completion)](int status, R const& reply, CONTENT_TYPE_ID contentType,
                                                     IHeader* headers) {
        answered->store(true);
        completion(status, reply, contentType, headers);
      });
  if (!queued && !answered->load()) sendChainEvent(client, type, kNotSent, R{}, requestID);
}

}  // namespace

Ctrl* CloudClient::uploadFile(char const* name, char const* localPath, unsigned int requestID, unsigned int timeoutMs,
                              int isTempFile, int officialFileId, char const* officialFileKey, int officialFileType) {
  if (name == nullptr || localPath == nullptr || !exists(localPath)) return nullptr;
  Ctrl* ctrl = nullptr;
  try {
    ctrl = new Ctrl(this);
  } catch (...) {
    return nullptr;
  }
  // The handle keeps the limit as an int: a larger one would turn negative, which means none.
  ctrl->SetUploadInfo(name, localPath, requestID,
                      static_cast<int>(std::min<unsigned int>(timeoutMs, std::numeric_limits<int>::max())));
  lockSpaceV2(ctrl, localPath, isTempFile, officialFileType, officialFileId, officialFileKey);
  return ctrl;
}

void CloudClient::lockSpaceV2(Ctrl* ctrl, char const* localPath, int isTempFile, int officialFileType,
                              int officialFileId, char const* officialFileKey) {
  if (ctrl == nullptr || localPath == nullptr) {
    sendErrorEvent(EventType::LockSpace, kNotSent);
    return;
  }
  try {
    auto state = std::make_shared<ChainState>(ChainState{skyrest::http::holdCtrl(ctrl), localPath, officialFileType,
                                                         officialFileId, officialFileKey ? officialFileKey : ""});
    FileLockRequest const request{isTempFile, file_size(localPath), ctrl->impl()->name};
    using Reply = ResponseBase<FileLock>;
    post<Reply>(this, UrlIndex::LockStorageSpaceV2, vl::json::object_to_json(request), EventType::LockSpace,
                std::to_string(ctrl->impl()->requestID), [this, state](int status, Reply const& reply, CONTENT_TYPE_ID, IHeader*) {
                  Ctrl::CtrlImpl* const impl = state->ctrl->impl();
                  sendChainEvent(this, EventType::LockSpace, status, reply, std::to_string(impl->requestID));
                  // The host may release the client inside any event or report of the chain: nothing
                  // of it is touched afterwards, and no later step goes out.
                  if (status != kHttpOk || reply.code != 1 || impl->reportTo() == nullptr) return;
                  std::string md5;
                  bool const uploaded = impl->Upload(reply.data.preSignUrl, state->localPath, md5);
                  if (impl->reportTo() == nullptr) return;
                  auto const requestID = static_cast<unsigned int>(impl->requestID);
                  auto const lockId = static_cast<unsigned int>(reply.data.id);
                  if (uploaded)
                    confirmFile(requestID, lockId, md5.c_str(), state->officialFileType, state->officialFileId,
                                state->officialFileKey.empty() ? nullptr : state->officialFileKey.c_str());
                  else
                    unlockSpaceV2(requestID, lockId);
                });
  } catch (...) {
    sendErrorEvent(EventType::LockSpace, kNotSent);
  }
}

void CloudClient::confirmFile(unsigned int requestID, unsigned int lockId, char const* md5, int officialFileType,
                              int officialFileId, char const* officialFileKey) {
  try {
    FileConfirmationRequest request{static_cast<std::int32_t>(lockId), 0, 0, md5 ? md5 : "", ""};
    if (officialFileKey != nullptr) {
      request.official_file_id = officialFileId;
      request.official_file_type = officialFileType;
      request.official_file_key = officialFileKey;
    }
    using Reply = ResponseBase<ReasonResponse>;
    post<Reply>(this, UrlIndex::NewUploadFileV2, vl::json::object_to_json(request), EventType::ConfirmFile,
                std::to_string(requestID), [this, requestID](int status, Reply const& reply, CONTENT_TYPE_ID, IHeader*) {
                  std::string const fileID = std::to_string(reply.data.id);
                  sendChainEvent(this, EventType::ConfirmFile, status, reply, std::to_string(requestID),
                                 fileID.c_str());
                });
  } catch (...) {
    sendErrorEvent(EventType::ConfirmFile, kNotSent);
  }
}

void CloudClient::unlockSpaceV2(unsigned int requestID, unsigned int lockId) {
  try {
    FileUnlockRequest const request{static_cast<std::int32_t>(lockId), 1};
    using Reply = ResponseBase<std::string>;
    post<Reply>(this, UrlIndex::UnlockStorageSpaceV2, vl::json::object_to_json(request), EventType::UnlockSpace,
                std::to_string(requestID), [this, requestID](int status, Reply const& reply, CONTENT_TYPE_ID, IHeader*) {
                  sendChainEvent(this, EventType::UnlockSpace, status, reply, std::to_string(requestID));
                });
  } catch (...) {
    sendErrorEvent(EventType::UnlockSpace, kNotSent);
  }
}
