/*
 * Turns the host's service calls into events: requests and downloads run on the client's pool, and
 * an outcome goes to the host as a CloudEvent through sendEventToHandler, which looks for an
 * expired token before it calls the handler. The void calls return no result themselves, while
 * uploadFile and downloadFile also hand back a Ctrl for the one transfer. Login state and current
 * event are atomics, so one thread can read them while another sets them.
 */
#pragma once
// The client object behind ICloudClient: its pool, login state, current event and the
// delivery of events to the host's handler.

#include <skyrest/cloud_client.h>
#include <skyrest/detail/impl/base_client.h>
#include <skyrest/export.h>

#include <atomic>
#include <memory>

class EventHandler;
class ITaskPool;

namespace skyrest::http {
class CtrlShelf;
}

// ICloudClient is the second base, so converting between a CloudClient and an ICloudClient pointer
// may change the address. Let the compiler convert; a detour through void* would lose that
// adjustment.
class SKYREST_API CloudClient : public BaseClient, public ICloudClient {
 public:
  CloudClient(EventHandler* handler, ITaskPool* pool, bool ownsPool);
  ~CloudClient() override;

  BaseConfig* config() override;
  void release() override;
  void dropAll() override;

  void checkNickname(char const* nickname) override;
  void getCAPTCHA(char const* user, int type, char const* ticket, char const* randstr) override;
  void resetPassword(char const* user, char const* password, char const* code, int type) override;
  void registerUser(char const* user, char const* password, char const* nickname, int type,
                    char const* code) override;
  void updateUser(char const* data, int length) override;
  void login(char const* user, char const* password, int) override;
  // The number of arguments picks the overload: a single text is taken as an access token, while
  // user and password need the third argument as well.
  void login(char const* accessToken) override;
  void accessToken(char const* code) override;
  void logout() override;
  void sendToPrinters(int fileId, int* printerIds, int count) override;
  void getExternalShelves(unsigned int printerId) override;
  void getMultiColorBoxInfo(int id) override;
  void printerList(PrinterFilter const* filter) override;
  void addPrinter(char const* key) override;
  void delPrinter(unsigned int id) override;
  void renamePrinter(unsigned int id, char const* name) override;
  void printerDetail(unsigned int id) override;
  void printerStatus(unsigned int fileId, char const* fileExt) override;
  void printerTool(unsigned int id, unsigned int modelId, unsigned int typeFunctionId) override;
  void remotePrint(unsigned int printerId, unsigned long fileId) override;
  // Answers with its error event before it returns, so the host's handler can run inside this
  // call, on the caller's thread. A caller holding a lock that the handler also takes would
  // deadlock.
  void printTaskList(unsigned int printerId, int page, int limit, int printStatus) override;
  void printHistory(unsigned int printerId, int page, int limit) override;
  void printDetail(unsigned long id) override;
  void projectInfo(unsigned long id) override;
  void historyDelete(unsigned int id) override;
  void contrlPrinter(unsigned int printerId, unsigned int projectId, unsigned int orderId, char const* data,
                     int dataLength, char const* additional, int isDeleteFile, AmsBoxMapping* mapping,
                     unsigned int count, bool useAms) override;
  void PrintOptions() override;
  void DeviceSave(char const* deviceId) override;
  // Answers with the code -1, whose code word is 0x0BFFFFFF: the low 26 bits are all set, and the
  // low category bit is added because -1 is not above 99.
  void hasNewMessage() override;
  void setMessageReaded(unsigned int id) override;
  void getMessageCount() override;
  void getMessageList(int type, int page, int limit) override;
  void deleteMessage(unsigned int* ids, unsigned int count) override;
  void requestBatchPrint(BatchPrintTask const* task) override;
  void requestTaskList(int page, int limit, int status, int groupType, int getAll) override;
  void requestSlicerInfo(unsigned int id) override;
  void spaceInfo() override;
  void fileLists(int page, int limit, int fileType, int orderBy, int machineType) override;
  void removeFile(int const* ids, int count) override;
  void renameFile(int id, char const* name) override;
  void modelInfo(unsigned int id) override;
  void sliceStatus(unsigned int id) override;
  void sliceInfo(unsigned long id) override;
  // The time limit is named in milliseconds here but in seconds in downloadFile: half a minute is
  // 30000 for an upload and 30 for a download.
  Ctrl* uploadFile(char const* name, char const* localPath, unsigned int requestID, unsigned int timeoutMs,
                   int isTempFile, int officialFileId, char const* officialFileKey, int officialFileType) override;
  Ctrl* downloadFile(char const* url, char const* localPath, char const* md5, unsigned int requestID,
                     unsigned int timeoutSec, long maxBuffer) override;
  void slicerConfigPreSign(char const** names, unsigned long count) override;
  void getSlicerConfig() override;
  void saveSlicerConfig(char const* url) override;
  void getRegion() override;
  void clientReport(char const* url, char const* body, unsigned int length) override;
  void feedback(char const* user, char const* content) override;
  void countries(bool hot) override;
  LoginState loginState() const override;
  void reasons() override;
  bool materialList(int verNum) override;
  void engineLatestVersion() override;
  void getUpdateInfo(int versionCode) override;
  EventType event() const override;

  void setLoginState(LoginState state);
  void setEvent(EventType type);
  // Expiry is recognised by the code without its category: 10001 becomes the word 0x20002711, and
  // isTokenExpired masks the category bit off before it compares.
  void handlerTokenExpire() override;

  // A new event the caller owns; msg is not copied and must outlive the delivery.
  CloudEvent* mkEvent(int isError, EventType type, int code, const char* msg);
  // The expiry test, then the host's handler, on this thread.
  void sendEventToHandler(CloudEvent const* event);
  // One error event of type with the code word of code and its status text, at once.
  void sendErrorEvent(EventType type, int code);

  // Steps of the upload chain (after uploadFile has made the handle).
  void lockSpaceV2(Ctrl* ctrl, char const* localPath, int isTempFile, int officialFileType, int officialFileId,
                   char const* officialFileKey);
  // Takes the lock's number and the request's number instead of the Ctrl that lockSpaceV2 gets, so
  // the signature asks for no live handle at this step.
  void confirmFile(unsigned int requestID, unsigned int lockId, char const* md5, int officialFileType,
                   int officialFileId, char const* officialFileKey);
  void unlockSpaceV2(unsigned int requestID, unsigned int lockId);
  // The pool the client's requests and downloads run on.
  ITaskPool* taskPool() const { return pool_; }
  // Where the client's transfer handles wait, once finished with, until the client goes.
  std::shared_ptr<skyrest::http::CtrlShelf> ctrlShelf() const { return shelf_; }

 private:
  ITaskPool* pool_;
  // Shared ownership: whoever holds a copy from ctrlShelf() keeps the shelf alive, even past the
  // end of the client.
  std::shared_ptr<skyrest::http::CtrlShelf> shelf_;
  // Each atomic is consistent on its own only. A reader that loads loginState_ and then event_ may
  // see values from two different moments.
  std::atomic<LoginState> loginState_{LoginState::LoggedOut};
  std::atomic<EventType> event_{EventType::None};
  // The raw pool_ pointer cannot tell who must destroy the pool, and nothing destroys it
  // automatically with the fields; this flag records the ownership.
  bool ownsPool_;
};
