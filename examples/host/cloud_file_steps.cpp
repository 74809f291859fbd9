// The uploaded file in the user's cloud file space: found in the file list, renamed, and at the
// end of the cloud steps removed. The stand-in cloud answers as the service would for that file.
#include "run.h"

#include "support/stand_in_cloud.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr char kNewName[] = "cube-v2.gcode";
constexpr char kRenamePath[] = "/work/index/renameFile";
constexpr char kRemovePath[] = "/work/index/delFiles";

using standin::jsonReply;

// Record fields are C strings that may be null; reading null as empty lets them be compared and
// formatted.
std::string text(char const* value) { return value ? value : ""; }

// The stand-in lists the uploaded file as the upload left it, next to an older file of the user.
void scriptFileSpace(Run& run) {
  // Id, size and MD5 come from the run, so listFiles can check that they pass through the library
  // unchanged.
  nlohmann::json const uploaded = {
      {"id", run.cloudFileId}, {"old_filename", "cube.gcode"}, {"file_type", 1}, {"status", 1},
      {"size", run.fileSize}, {"md5", run.fileMd5}, {"url", run.downloadUrl}, {"create_time", 1767225600}};
  nlohmann::json const older = {{"id", 877},     {"old_filename", "bracket.gcode"}, {"file_type", 1}, {"status", 1},
                                {"size", 48213}, {"md5", "5c1f0d37e9b2a4c8d6e0f1a2b3c4d5e6"}};
  nlohmann::json const list = {{"code", 1}, {"msg", "ok"},
                               {"pageData", {{"page", 1}, {"page_count", 1}, {"total", 2}}},
                               {"data", {uploaded, older}}};
  run.cloud.route("POST", "/work/index/userFiles", jsonReply(list.dump()));
  run.cloud.route("POST", kRenamePath, jsonReply(R"({"code":1,"msg":"ok","data":")" + std::string(kNewName) + R"("})"));
  run.cloud.route("POST", kRemovePath, jsonReply(R"({"code":1,"msg":"ok"})"));
}

// The one request the stand-in received on path; nothing when it received none or several.
std::optional<standin::RecordedRequest> onlyRequestTo(Run& run, char const* path) {
  // Asking for exactly one request makes a step fail also when the library sent the same call
  // twice.
  auto const seen = run.cloud.requestsTo(path);
  if (seen.size() != 1) return std::nullopt;
  return seen.front();
}

void listFiles(Run& run) {
  char const* const step = "cloud file list";
  run.client->fileLists(1, 20, -1, 0, 0);
  auto const page = run.cloudHost.waitFileList();
  // No page means an error event or a time-out; failure() takes the event, if there is one, and
  // describes it.
  if (!page) return run.transcript.fail(step, run.cloudHost.failure(EventType::FileList));
  auto const found = std::find_if(page->files.begin(), page->files.end(),
                                  [&](FileInfoResponse const& file) { return file.id == run.cloudFileId; });
  // The file is looked up by id, so its place in the list and the older file beside it do not
  // matter.
  if (found == page->files.end())
    return run.transcript.fail(step, fmt::format("{} files, the uploaded one ({}) not among them", page->files.size(),
                                                 run.cloudFileId));
  if (text(found->md5) != run.fileMd5 || found->size != run.fileSize)
    return run.transcript.fail(step, "the uploaded file is listed with another size or MD5");
  std::string names;
  for (auto const& file : page->files) names += fmt::format("{}{} {}", names.empty() ? "" : ", ", file.id, text(file.old_filename));
  run.transcript.ok(step, fmt::format("page {} of {}, {} files in all: {}; the upload's size and MD5 match",
                                      page->paging.page, page->paging.pageCount, page->paging.total, names));
}

void renameFile(Run& run) {
  char const* const step = "cloud file rename";
  run.client->renameFile(run.cloudFileId, kNewName);
  auto const renamed = run.cloudHost.takeEvent(EventType::RenameFile);
  if (!renamed || renamed->isError) return run.transcript.fail(step, renamed ? describe(*renamed) : "no answer");
  std::string const id = std::to_string(run.cloudFileId);
  // Event values are texts, so the numeric id is compared in its decimal form.
  if (renamed->value("fileID") != id || renamed->value("filename") != kNewName)
    return run.transcript.fail(step, "the event names another file");
  auto const request = onlyRequestTo(run, kRenamePath);
  // The body has to begin with the id field. The closing "&" keeps id 12 from matching a body that
  // starts with "id=123&".
  if (!request || request->body.find("id=" + id + "&") != 0)
    return run.transcript.fail(step, "the stand-in was not asked to rename the uploaded file");
  run.transcript.ok(step, fmt::format("file {} is now {}", id, renamed->value("filename")));
}

}  // namespace

void cloudFiles(Run& run) {
  if (run.cloudFileId == 0) {
    // Both steps still get a line in the transcript when there is nothing to work on.
    for (char const* step : {"cloud file list", "cloud file rename"}) run.transcript.skip(step, "needs the uploaded file");
    return;
  }
  scriptFileSpace(run);
  listFiles(run);
  renameFile(run);
}

void removeCloudFile(Run& run) {
  char const* const step = "cloud file removal";
  if (run.cloudFileId == 0) return run.transcript.skip(step, "needs the uploaded file");
  int const ids[] = {run.cloudFileId};
  run.client->removeFile(ids, 1);
  auto const removed = run.cloudHost.takeEvent(EventType::RemoveFile);
  if (!removed || removed->isError) return run.transcript.fail(step, removed ? describe(*removed) : "no answer");
  auto const request = onlyRequestTo(run, kRemovePath);
  // With exceptions off, a body that is not JSON parses to a discarded value, and a missing
  // request gives null. Neither is an object, so both end in the failure below.
  auto const body = request ? nlohmann::json::parse(request->body, nullptr, false) : nlohmann::json();
  // The object test comes first because value() throws on other types. Comparing whole arrays also
  // rejects a request that names further ids.
  if (!body.is_object() || body.value("idArr", nlohmann::json()) != nlohmann::json::array({run.cloudFileId}))
    return run.transcript.fail(step, "the stand-in was not asked to remove the uploaded file alone");
  run.transcript.ok(step, fmt::format("file {} removed", run.cloudFileId));
}
