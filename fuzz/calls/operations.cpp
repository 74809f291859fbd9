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
#include <tuple>
#include <type_traits>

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

template <typename T>
T read(Args& a) {
  if constexpr (std::is_same_v<T, char const*>) {
    return a.text();
  } else if constexpr (std::is_same_v<T, bool>) {
    return a.flag();
  } else {
    return a.number<T>();
  }
}

// A call whose arguments are numbers, flags and texts alone, read in the order of its
// parameters (a braced list is evaluated in order).
template <typename... Parameters>
int callWith(ICloudClient& c, Args& a, void (ICloudClient::*method)(Parameters...)) {
  std::tuple<Parameters...> const values{read<Parameters>(a)...};
  std::apply([&](auto... value) { (c.*method)(value...); }, values);
  return 1;
}

template <auto method>
int plain(ICloudClient& c, Args& a) {
  return callWith(c, a, method);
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
    {"checkNickname", EventType::CheckNickname, plain<&ICloudClient::checkNickname>},
    {"getCAPTCHA", EventType::GetCaptcha, plain<&ICloudClient::getCAPTCHA>},
    {"resetPassword", EventType::ResetPassword, plain<&ICloudClient::resetPassword>},
    {"registerUser", EventType::RegisterUser, plain<&ICloudClient::registerUser>},
    {"updateUser", EventType::UpdateUser,
     [](ICloudClient& c, Args& a) {
       char const* const data = a.text();
       int const length = lengthFor(a, data);
       c.updateUser(data, length);
       return 1;
     }},
    {"login(user, password)", EventType::Login,
     plain<static_cast<void (ICloudClient::*)(char const*, char const*, int)>(&ICloudClient::login)>},
    {"login(accessToken)", EventType::Login, plain<static_cast<void (ICloudClient::*)(char const*)>(&ICloudClient::login)>},
    {"accessToken", EventType::AccessToken, plain<&ICloudClient::accessToken>},
    {"logout", EventType::Logout, plain<&ICloudClient::logout>},
    {"sendToPrinters", EventType::SendToPrinters,
     [](ICloudClient& c, Args& a) {
       int const fileId = i32(a);
       int const count = a.count();
       c.sendToPrinters(fileId, a.array<int>(count), count);
       return 1;
     }},
    {"getExternalShelves", EventType::SendToPrinters, plain<&ICloudClient::getExternalShelves>},
    {"getMultiColorBoxInfo", EventType::MultiColorBoxInfo, plain<&ICloudClient::getMultiColorBoxInfo>},
    {"printerList", EventType::PrinterList,
     [](ICloudClient& c, Args& a) {
       c.printerList(a.flag() ? nullptr : &a.record<PrinterFilter>());
       return 1;
     }},
    {"addPrinter", EventType::AddPrinter, plain<&ICloudClient::addPrinter>},
    {"delPrinter", EventType::DelPrinter, plain<&ICloudClient::delPrinter>},
    {"renamePrinter", EventType::RenamePrinter, plain<&ICloudClient::renamePrinter>},
    {"printerDetail", EventType::PrinterDetail, plain<&ICloudClient::printerDetail>},
    {"printerStatus", EventType::PrinterStatus,
     [](ICloudClient& c, Args& a) {
       // A file id of 0 most often, so that the extension is sent too.
       unsigned int const fileId = a.flag() ? u32(a) : 0;
       c.printerStatus(fileId, a.text());
       return 1;
     }},
    {"printerTool", EventType::PrinterTool, plain<&ICloudClient::printerTool>},
    {"remotePrint", EventType::RemotePrint, plain<&ICloudClient::remotePrint>},
    {"printTaskList", EventType::PrintTaskList, plain<&ICloudClient::printTaskList>},
    {"printHistory", EventType::PrintHistory, plain<&ICloudClient::printHistory>},
    {"printDetail", EventType::PrintDetail, plain<&ICloudClient::printDetail>},
    {"projectInfo", EventType::ProjectInfo, plain<&ICloudClient::projectInfo>},
    {"historyDelete", EventType::HistoryDelete, plain<&ICloudClient::historyDelete>},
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
    {"PrintOptions", EventType::PrintOptions, plain<&ICloudClient::PrintOptions>},
    {"DeviceSave", EventType::DeviceSave, plain<&ICloudClient::DeviceSave>},
    {"hasNewMessage", EventType::HasNewMessage, plain<&ICloudClient::hasNewMessage>},
    {"setMessageReaded", EventType::MessageRead,
     [](ICloudClient& c, Args& a) {
       // Id 0 takes an endpoint of its own.
       c.setMessageReaded(a.flag() ? 0u : u32(a));
       return 1;
     }},
    {"getMessageCount", EventType::MessageCount, plain<&ICloudClient::getMessageCount>},
    {"getMessageList", EventType::MessageList, plain<&ICloudClient::getMessageList>},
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
    {"requestTaskList", EventType::TaskList, plain<&ICloudClient::requestTaskList>},
    {"requestSlicerInfo", EventType::SlicerFileInfo, plain<&ICloudClient::requestSlicerInfo>},
    {"spaceInfo", EventType::SpaceInfo, plain<&ICloudClient::spaceInfo>},
    {"fileLists", EventType::FileList, plain<&ICloudClient::fileLists>},
    {"removeFile", EventType::RemoveFile,
     [](ICloudClient& c, Args& a) {
       int const count = a.count();
       c.removeFile(a.array<int>(count), count);
       return 1;
     }},
    {"renameFile", EventType::RenameFile, plain<&ICloudClient::renameFile>},
    {"modelInfo", EventType::ModelInfo, plain<&ICloudClient::modelInfo>},
    {"sliceStatus", EventType::ModelInfo, plain<&ICloudClient::sliceStatus>},
    {"sliceInfo", EventType::SliceInfo, plain<&ICloudClient::sliceInfo>},
    {"slicerConfigPreSign", EventType::SlicerConfigPreSign,
     [](ICloudClient& c, Args& a) {
       unsigned int count = 0;
       char const** const names = unsignedArray<char const*>(a, count);
       c.slicerConfigPreSign(names, count);
       return 1;
     }},
    {"getSlicerConfig", EventType::GetSlicerConfig, plain<&ICloudClient::getSlicerConfig>},
    {"saveSlicerConfig", EventType::SaveSlicerConfig, plain<&ICloudClient::saveSlicerConfig>},
    {"getRegion", EventType::Region, plain<&ICloudClient::getRegion>},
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
    {"countries", EventType::Countries, plain<&ICloudClient::countries>},
    {"reasons", EventType::Reasons, plain<&ICloudClient::reasons>},
    {"materialList", EventType::MaterialList,
     [](ICloudClient& c, Args& a) {
       // Version 0 is not sent, and the call says so by its result alone.
       int const version = a.flag() ? 0 : i32(a);
       return c.materialList(version) ? 1 : 0;
     }},
    {"engineLatestVersion", EventType::EngineVersion, plain<&ICloudClient::engineLatestVersion>},
    {"getUpdateInfo", EventType::UpdateInfo, plain<&ICloudClient::getUpdateInfo>},
};

}  // namespace

std::span<Operation const> operations() { return table; }

}  // namespace callfuzz
