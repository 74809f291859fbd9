#pragma once
// The client interface the host calls. Every operation returns at once; results arrive later
// through the host's EventHandler, on a pool thread. End a client with release().

#include <skyrest/base_config.h>
#include <skyrest/event_type.h>
#include <skyrest/records/forward.h>

class ICloudClient {
 public:
  virtual BaseConfig* config() = 0;
  // Deletes the client. With a pool of its own, queued requests are dropped and running ones
  // finish first; with a host pool, waits until no reply of this client can still arrive.
  // From inside one of the client's own EventHandler calls (a reply on a pool worker, or the
  // answer a call gets at once when no token is held) it does not wait for that call: replies
  // not yet being delivered are dropped, and nothing of the client is touched once the handler
  // returns. So also inside a progress report or an event of a transfer: the transfer goes on
  // without a word (no further report, no completion event, no later step of an upload chain).
  virtual void release() = 0;
  // Drops every queued job of the pool (of all clients sharing it) and waits for its workers.
  // On a worker of a pool the library made (so inside an EventHandler call) it only logs that it
  // was refused: the wait would include the calling worker.
  virtual void dropAll() = 0;

  virtual void checkNickname(char const* nickname) = 0;
  virtual void getCAPTCHA(char const* user, int type, char const* ticket, char const* randstr) = 0;
  virtual void resetPassword(char const* user, char const* password, char const* code, int type) = 0;
  virtual void registerUser(char const* user, char const* password, char const* nickname, int type,
                            char const* code) = 0;
  virtual void updateUser(char const* data, int length) = 0;
  virtual void login(char const* user, char const* password, int) = 0;
  virtual void login(char const* accessToken) = 0;
  virtual void accessToken(char const* code) = 0;
  virtual void logout() = 0;
  virtual void sendToPrinters(int fileId, int* printerIds, int count) = 0;
  virtual void getExternalShelves(unsigned int printerId) = 0;
  virtual void getMultiColorBoxInfo(int id) = 0;
  virtual void printerList(PrinterFilter const* filter) = 0;
  virtual void addPrinter(char const* key) = 0;
  virtual void delPrinter(unsigned int id) = 0;
  virtual void renamePrinter(unsigned int id, char const* name) = 0;
  virtual void printerDetail(unsigned int id) = 0;
  virtual void printerStatus(unsigned int fileId, char const* fileExt) = 0;
  virtual void printerTool(unsigned int id, unsigned int modelId, unsigned int typeFunctionId) = 0;
  virtual void remotePrint(unsigned int printerId, unsigned long fileId) = 0;
  virtual void printTaskList(unsigned int printerId, int page, int limit, int printStatus) = 0;
  virtual void printHistory(unsigned int printerId, int page, int limit) = 0;
  virtual void printDetail(unsigned long id) = 0;
  virtual void projectInfo(unsigned long id) = 0;
  virtual void historyDelete(unsigned int id) = 0;
  virtual void contrlPrinter(unsigned int printerId, unsigned int projectId, unsigned int orderId,
                             char const* data, int dataLength, char const* additional,
                             int isDeleteFile, AmsBoxMapping* mapping, unsigned int count,
                             bool useAms) = 0;
  virtual void PrintOptions() = 0;
  virtual void DeviceSave(char const* deviceId) = 0;
  virtual void hasNewMessage() = 0;
  virtual void setMessageReaded(unsigned int id) = 0;
  virtual void getMessageCount() = 0;
  virtual void getMessageList(int type, int page, int limit) = 0;
  virtual void deleteMessage(unsigned int* ids, unsigned int count) = 0;
  virtual void requestBatchPrint(BatchPrintTask const* task) = 0;
  virtual void requestTaskList(int page, int limit, int status, int groupType, int getAll) = 0;
  virtual void requestSlicerInfo(unsigned int id) = 0;
  virtual void spaceInfo() = 0;
  virtual void fileLists(int page, int limit, int fileType, int orderBy, int machineType) = 0;
  virtual void removeFile(int const* ids, int count) = 0;
  virtual void renameFile(int id, char const* name) = 0;
  virtual void modelInfo(unsigned int id) = 0;
  virtual void sliceStatus(unsigned int id) = 0;
  virtual void sliceInfo(unsigned long id) = 0;
  // The transfers return the handle of the transfer, which is the host's: stop, pause, resume and
  // release it through skyrest/http/ctrl.h (Ctrl, an IContrl of skyrest/icontrl.h), from any
  // thread; releasing it early, even in its completion event, is safe (see ctrl.h). Null for a
  // null text argument, and for an upload whose local file does not exist. A download makes the
  // missing folders of its local path and writes through a temporary file beside the target
  // (host_reference.md, "The transfers").
  virtual Ctrl* uploadFile(char const* name, char const* localPath, unsigned int requestID,
                           unsigned int timeoutMs, int isTempFile, int officialFileId,
                           char const* officialFileKey, int officialFileType) = 0;
  virtual Ctrl* downloadFile(char const* url, char const* localPath, char const* md5,
                             unsigned int requestID, unsigned int timeoutSec, long maxBuffer) = 0;
  virtual void slicerConfigPreSign(char const** names, unsigned long count) = 0;
  virtual void getSlicerConfig() = 0;
  virtual void saveSlicerConfig(char const* url) = 0;
  virtual void getRegion() = 0;
  virtual void clientReport(char const* url, char const* body, unsigned int length) = 0;
  virtual void feedback(char const* user, char const* content) = 0;
  virtual void countries(bool hot) = 0;
  virtual LoginState loginState() const = 0;
  virtual void reasons() = 0;
  // False when nothing was sent.
  virtual bool materialList(int verNum) = 0;
  virtual void engineLatestVersion() = 0;
  virtual void getUpdateInfo(int versionCode) = 0;
  // The operation whose login or logout was last started; EventType::None before any.
  virtual EventType event() const = 0;

 protected:
  ~ICloudClient() = default;
};
