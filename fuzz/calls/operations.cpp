// The calls, their arguments read in a fixed order (never as unsequenced call arguments, so an
// input means the same call whatever the compiler). Counts a call takes as unsigned numbers are
// the host's promise: with an array they never exceed its elements; a null array may come with
// any count.
#include "operations.h"

#include "fuzz/support/loopback_server.h"

#include <skyrest/detail/records/farm_batch_print.h>
#include <skyrest/detail/records/printer_requests.h>
#include <skyrest/records/farm_batch_print.h>
#include <skyrest/records/printer_requests.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace callfuzz {
namespace {

using Args = CallArguments;

unsigned int u32(Args& a) { return a.number<std::uint32_t>(); }
int i32(Args& a) { return a.number<std::int32_t>(); }
unsigned long u64(Args& a) { return a.number<std::uint64_t>(); }

// A length for a text: -1 (up to its NUL), 0, one of its own length or shorter, or a negative
// one below -1.
int lengthFor(Args& a, char const* text) {
  std::uint8_t const pick = a.byte();
  int const size = text ? static_cast<int>(std::strlen(text)) : 0;
  switch (pick % 4) {
    case 0: return -1;
    case 1: return 0;
    case 2: return text ? std::min(size, static_cast<int>(pick >> 2)) : static_cast<int>(pick >> 2) + 1;
    default: return -2 - static_cast<int>(pick >> 2);
  }
}

// An unsigned count for an array the host passes: its elements, or any count with a null one.
template <typename T>
T* unsignedArray(Args& a, unsigned int& count) {
  int const n = a.count();
  T* const array = a.array<T>(n);
  count = array ? static_cast<unsigned int>(std::max(n, 0)) : static_cast<unsigned int>(n);
  return array;
}

Operation const table[] = {
    {"checkNickname", EventType::CheckNickname,
     [](ICloudClient& c, Args& a) {
       c.checkNickname(a.text());
       return 1;
     }},
    {"getCAPTCHA", EventType::GetCaptcha,
     [](ICloudClient& c, Args& a) {
       char const* const user = a.text();
       int const type = i32(a);
       char const* const ticket = a.text();
       char const* const randstr = a.text();
       c.getCAPTCHA(user, type, ticket, randstr);
       return 1;
     }},
    {"resetPassword", EventType::ResetPassword,
     [](ICloudClient& c, Args& a) {
       char const* const user = a.text();
       char const* const password = a.text();
       char const* const code = a.text();
       c.resetPassword(user, password, code, i32(a));
       return 1;
     }},
    {"registerUser", EventType::RegisterUser,
     [](ICloudClient& c, Args& a) {
       char const* const user = a.text();
       char const* const password = a.text();
       char const* const nickname = a.text();
       int const type = i32(a);
       c.registerUser(user, password, nickname, type, a.text());
       return 1;
     }},
    {"updateUser", EventType::UpdateUser,
     [](ICloudClient& c, Args& a) {
       char const* const data = a.text();
       int const length = lengthFor(a, data);
       c.updateUser(data, length);
       return 1;
     }},
    {"login(user, password)", EventType::Login,
     [](ICloudClient& c, Args& a) {
       char const* const user = a.text();
       char const* const password = a.text();
       c.login(user, password, i32(a));
       return 1;
     }},
    {"login(accessToken)", EventType::Login,
     [](ICloudClient& c, Args& a) {
       c.login(a.text());
       return 1;
     }},
    {"accessToken", EventType::AccessToken,
     [](ICloudClient& c, Args& a) {
       c.accessToken(a.text());
       return 1;
     }},
    {"logout", EventType::Logout,
     [](ICloudClient& c, Args&) {
       c.logout();
       return 1;
     }},
    {"sendToPrinters", EventType::SendToPrinters,
     [](ICloudClient& c, Args& a) {
       int const fileId = i32(a);
       int const count = a.count();
       c.sendToPrinters(fileId, a.array<int>(count), count);
       return 1;
     }},
    {"getExternalShelves", EventType::SendToPrinters,
     [](ICloudClient& c, Args& a) {
       c.getExternalShelves(u32(a));
       return 1;
     }},
    {"getMultiColorBoxInfo", EventType::MultiColorBoxInfo,
     [](ICloudClient& c, Args& a) {
       c.getMultiColorBoxInfo(i32(a));
       return 1;
     }},
    {"printerList", EventType::PrinterList,
     [](ICloudClient& c, Args& a) {
       c.printerList(a.flag() ? nullptr : &a.record<PrinterFilter>());
       return 1;
     }},
    {"addPrinter", EventType::AddPrinter,
     [](ICloudClient& c, Args& a) {
       c.addPrinter(a.text());
       return 1;
     }},
    {"delPrinter", EventType::DelPrinter,
     [](ICloudClient& c, Args& a) {
       c.delPrinter(u32(a));
       return 1;
     }},
    {"renamePrinter", EventType::RenamePrinter,
     [](ICloudClient& c, Args& a) {
       unsigned int const id = u32(a);
       c.renamePrinter(id, a.text());
       return 1;
     }},
    {"printerDetail", EventType::PrinterDetail,
     [](ICloudClient& c, Args& a) {
       c.printerDetail(u32(a));
       return 1;
     }},
    {"printerStatus", EventType::PrinterStatus,
     [](ICloudClient& c, Args& a) {
       // A file id of 0 most often, so that the extension is sent too.
       unsigned int const fileId = a.flag() ? u32(a) : 0;
       c.printerStatus(fileId, a.text());
       return 1;
     }},
    {"printerTool", EventType::PrinterTool,
     [](ICloudClient& c, Args& a) {
       unsigned int const id = u32(a);
       unsigned int const modelId = u32(a);
       c.printerTool(id, modelId, u32(a));
       return 1;
     }},
    {"remotePrint", EventType::RemotePrint,
     [](ICloudClient& c, Args& a) {
       unsigned int const printerId = u32(a);
       c.remotePrint(printerId, u64(a));
       return 1;
     }},
    {"printTaskList", EventType::PrintTaskList,
     [](ICloudClient& c, Args& a) {
       unsigned int const printerId = u32(a);
       int const page = i32(a);
       int const limit = i32(a);
       c.printTaskList(printerId, page, limit, i32(a));
       return 1;
     }},
    {"printHistory", EventType::PrintHistory,
     [](ICloudClient& c, Args& a) {
       unsigned int const printerId = u32(a);
       int const page = i32(a);
       c.printHistory(printerId, page, i32(a));
       return 1;
     }},
    {"printDetail", EventType::PrintDetail,
     [](ICloudClient& c, Args& a) {
       c.printDetail(u64(a));
       return 1;
     }},
    {"projectInfo", EventType::ProjectInfo,
     [](ICloudClient& c, Args& a) {
       c.projectInfo(u64(a));
       return 1;
     }},
    {"historyDelete", EventType::HistoryDelete,
     [](ICloudClient& c, Args& a) {
       c.historyDelete(u32(a));
       return 1;
     }},
    {"contrlPrinter", EventType::ControlPrinter,
     [](ICloudClient& c, Args& a) {
       std::uint8_t const order = a.byte();
       // The print order and the control-token order most often: each takes a path of its own.
       unsigned int const orderId = order % 4 == 0 ? 1u : order % 4 == 1 ? 1001u : u32(a);
       unsigned int const printerId = u32(a);
       unsigned int const projectId = u32(a);
       char const* const data = a.text();
       int const dataLength = lengthFor(a, data);
       char const* const additional = a.text();
       int const isDeleteFile = i32(a);
       bool const useAms = a.flag();
       unsigned int count = 0;
       AmsBoxMapping* const mapping = unsignedArray<AmsBoxMapping>(a, count);
       c.contrlPrinter(printerId, projectId, orderId, data, dataLength, additional, isDeleteFile, mapping, count,
                       useAms);
       return 1;
     }},
    {"PrintOptions", EventType::PrintOptions,
     [](ICloudClient& c, Args&) {
       c.PrintOptions();
       return 1;
     }},
    {"DeviceSave", EventType::DeviceSave,
     [](ICloudClient& c, Args& a) {
       c.DeviceSave(a.text());
       return 1;
     }},
    {"hasNewMessage", EventType::HasNewMessage,
     [](ICloudClient& c, Args&) {
       c.hasNewMessage();
       return 1;
     }},
    {"setMessageReaded", EventType::MessageRead,
     [](ICloudClient& c, Args& a) {
       // Id 0 takes an endpoint of its own.
       c.setMessageReaded(a.flag() ? 0u : u32(a));
       return 1;
     }},
    {"getMessageCount", EventType::MessageCount,
     [](ICloudClient& c, Args&) {
       c.getMessageCount();
       return 1;
     }},
    {"getMessageList", EventType::MessageList,
     [](ICloudClient& c, Args& a) {
       int const type = i32(a);
       int const page = i32(a);
       c.getMessageList(type, page, i32(a));
       return 1;
     }},
    {"deleteMessage", EventType::DeleteMessage,
     [](ICloudClient& c, Args& a) {
       unsigned int count = 0;
       unsigned int* const ids = unsignedArray<unsigned int>(a, count);
       c.deleteMessage(ids, count);
       return 1;
     }},
    {"requestBatchPrint", EventType::BatchPrint,
     [](ICloudClient& c, Args& a) {
       c.requestBatchPrint(a.flag() ? nullptr : &a.record<BatchPrintTask>());
       return 1;
     }},
    {"requestTaskList", EventType::TaskList,
     [](ICloudClient& c, Args& a) {
       int const page = i32(a);
       int const limit = i32(a);
       int const status = i32(a);
       int const groupType = i32(a);
       c.requestTaskList(page, limit, status, groupType, i32(a));
       return 1;
     }},
    {"requestSlicerInfo", EventType::SlicerFileInfo,
     [](ICloudClient& c, Args& a) {
       c.requestSlicerInfo(u32(a));
       return 1;
     }},
    {"spaceInfo", EventType::SpaceInfo,
     [](ICloudClient& c, Args&) {
       c.spaceInfo();
       return 1;
     }},
    {"fileLists", EventType::FileList,
     [](ICloudClient& c, Args& a) {
       int const page = i32(a);
       int const limit = i32(a);
       int const fileType = i32(a);
       int const orderBy = i32(a);
       c.fileLists(page, limit, fileType, orderBy, i32(a));
       return 1;
     }},
    {"removeFile", EventType::RemoveFile,
     [](ICloudClient& c, Args& a) {
       int const count = a.count();
       c.removeFile(a.array<int>(count), count);
       return 1;
     }},
    {"renameFile", EventType::RenameFile,
     [](ICloudClient& c, Args& a) {
       int const id = i32(a);
       c.renameFile(id, a.text());
       return 1;
     }},
    {"modelInfo", EventType::ModelInfo,
     [](ICloudClient& c, Args& a) {
       c.modelInfo(u32(a));
       return 1;
     }},
    {"sliceStatus", EventType::ModelInfo,
     [](ICloudClient& c, Args& a) {
       c.sliceStatus(u32(a));
       return 1;
     }},
    {"sliceInfo", EventType::SliceInfo,
     [](ICloudClient& c, Args& a) {
       c.sliceInfo(u64(a));
       return 1;
     }},
    {"slicerConfigPreSign", EventType::SlicerConfigPreSign,
     [](ICloudClient& c, Args& a) {
       unsigned int count = 0;
       char const** const names = unsignedArray<char const*>(a, count);
       c.slicerConfigPreSign(names, count);
       return 1;
     }},
    {"getSlicerConfig", EventType::GetSlicerConfig,
     [](ICloudClient& c, Args&) {
       c.getSlicerConfig();
       return 1;
     }},
    {"saveSlicerConfig", EventType::SaveSlicerConfig,
     [](ICloudClient& c, Args& a) {
       c.saveSlicerConfig(a.text());
       return 1;
     }},
    {"getRegion", EventType::Region,
     [](ICloudClient& c, Args&) {
       c.getRegion();
       return 1;
     }},
    {"clientReport", EventType::ClientReport,
     [](ICloudClient& c, Args& a) {
       // The host's URL: on the loopback peer with a path of the input's, or none, or empty.
       std::uint8_t const pick = a.byte();
       char const* const suffix = a.text();
       std::string const url = fuzzpeer::LoopbackServer::instance().url("/report") + (suffix ? suffix : "");
       char const* const body = a.text();
       unsigned int const length =
           body ? static_cast<unsigned int>(std::min<std::size_t>(a.byte(), std::strlen(body))) : u32(a);
       c.clientReport(pick % 4 == 2 ? nullptr : pick % 4 == 3 ? "" : url.c_str(), body, length);
       return 1;
     }},
    {"feedback", EventType::Feedback,
     [](ICloudClient& c, Args& a) {
       char const* const user = a.text();
       char const* const content = a.text();
       c.feedback(user, content);
       return content && *content ? 1 : 0;
     }},
    {"countries", EventType::Countries,
     [](ICloudClient& c, Args& a) {
       c.countries(a.flag());
       return 1;
     }},
    {"reasons", EventType::Reasons,
     [](ICloudClient& c, Args&) {
       c.reasons();
       return 1;
     }},
    {"materialList", EventType::MaterialList,
     [](ICloudClient& c, Args& a) {
       // Version 0 is not sent, and the call says so by its result alone.
       int const version = a.flag() ? 0 : i32(a);
       return c.materialList(version) ? 1 : 0;
     }},
    {"engineLatestVersion", EventType::EngineVersion,
     [](ICloudClient& c, Args&) {
       c.engineLatestVersion();
       return 1;
     }},
    {"getUpdateInfo", EventType::UpdateInfo,
     [](ICloudClient& c, Args& a) {
       c.getUpdateInfo(i32(a));
       return 1;
     }},
};

}  // namespace

std::span<Operation const> operations() { return table; }

}  // namespace callfuzz
