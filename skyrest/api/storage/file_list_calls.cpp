// The calls on the cloud file space that move no file bytes: one page of the file list, a new
// name for a file, the removal of files.
#include <skyrest/api/call_pattern.h>
#include <skyrest/api/storage/file_list_records.h>
#include <skyrest/detail/impl/query_builder.h>
#include <skyrest/detail/impl/send_helpers.h>

#include <memory>
#include <string>
#include <vector>

void CloudClient::fileLists(int page, int limit, int fileType, int orderBy, int machineType) {
  using Reply = ResponseBase<std::vector<FileInfoResponse>>;
  FileListRequest const request{page, limit, fileType, orderBy, machineType};
  skyrest::call::sendForRecord<Reply>(this, UrlIndex::UserFiles, skyrest::call::kPost, EventType::FileList,
                                      skyrest::call::jsonBody(request), CONTENT_TYPE_JSON, true,
                                      skyrest::call::deliverPage<FileInfoResponse>);
}

void CloudClient::removeFile(int const* ids, int count) {
  auto const given = skyrest::call::idsOf(ids, count);
  if (!given) {
    skyrest::call::refuse(this, EventType::RemoveFile);
    return;
  }
  std::string body;
  try {
    body = skyrest::call::jsonBody(FileRemoveRequest{std::vector<int>(given->begin(), given->end())});
  } catch (...) {
    skyrest::call::refuse(this, EventType::RemoveFile);
    return;
  }
  SendRequesetOnlySendEvent<ResponseBase<std::string>>(this, UrlIndex::DelFiles, EventType::RemoveFile, body,
                                                       true, CONTENT_TYPE_JSON, {});
}

void CloudClient::renameFile(int id, char const* name) {
  using Reply = ResponseBase<std::string>;
  // A null name sends the identifier alone.
  SendRequesetOnlySendEventCustom<Reply>(
      this, UrlIndex::RenameFile, EventType::RenameFile, make_query("id", id, "name", name), true,
      CONTENT_TYPE_FORM, [id](Reply const& reply, std::unique_ptr<CloudEvent>& event) {
        // Failures carry the identifier too, so the host knows which rename failed.
        if (!event) return;
        event->SetValue("fileID", std::to_string(id).c_str());
        event->SetValue("filename", reply.data.c_str());
      });
}
