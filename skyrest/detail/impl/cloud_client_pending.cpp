// Service calls whose request bodies are not built yet: each answers at once with one error
// event of its own type carrying the code -1 (request not set up), so a host waiting for the
// answer is never left hanging.
#include <skyrest/detail/impl/cloud_client.h>

namespace {
constexpr int kNotBuilt = -1;
}

#define SKYREST_PENDING(type) sendErrorEvent(EventType::type, kNotBuilt)

void CloudClient::printTaskList(unsigned int, int, int, int) { SKYREST_PENDING(PrintTaskList); }
void CloudClient::printHistory(unsigned int, int, int) { SKYREST_PENDING(PrintHistory); }
void CloudClient::printDetail(unsigned long) { SKYREST_PENDING(PrintDetail); }
void CloudClient::projectInfo(unsigned long) { SKYREST_PENDING(ProjectInfo); }
void CloudClient::historyDelete(unsigned int) { SKYREST_PENDING(HistoryDelete); }
void CloudClient::hasNewMessage() { SKYREST_PENDING(HasNewMessage); }
void CloudClient::setMessageReaded(unsigned int) { SKYREST_PENDING(MessageRead); }
void CloudClient::getMessageCount() { SKYREST_PENDING(MessageCount); }
void CloudClient::getMessageList(int, int, int) { SKYREST_PENDING(MessageList); }
void CloudClient::deleteMessage(unsigned int*, unsigned int) { SKYREST_PENDING(DeleteMessage); }
void CloudClient::requestBatchPrint(BatchPrintTask const*) { SKYREST_PENDING(BatchPrint); }
void CloudClient::requestTaskList(int, int, int, int, int) { SKYREST_PENDING(TaskList); }
void CloudClient::requestSlicerInfo(unsigned int) { SKYREST_PENDING(SlicerFileInfo); }
void CloudClient::fileLists(int, int, int, int, int) { SKYREST_PENDING(FileList); }
void CloudClient::removeFile(int const*, int) { SKYREST_PENDING(RemoveFile); }
void CloudClient::renameFile(int, char const*) { SKYREST_PENDING(RenameFile); }
void CloudClient::modelInfo(unsigned int) { SKYREST_PENDING(ModelInfo); }
void CloudClient::sliceStatus(unsigned int) { SKYREST_PENDING(ModelInfo); }
void CloudClient::sliceInfo(unsigned long) { SKYREST_PENDING(SliceInfo); }
