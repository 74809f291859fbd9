// The libskyrest half of the run: set-up and configuration, login, a reference-data call and
// a file's way up to cloud storage and back.
#include "run.h"

#include "support/stand_in_cloud.h"

#include <skypush/skypush.h>
#include <skyrest/http/ctrl.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The host's log callback receives libskyrest's transfer trace; a real host writes it into its
// own log. Here the lines are kept to show that no secret of the run appears in them.
struct TraceLines {
  // Guards lines, which the callback appends to and shutDown reads.
  std::mutex mutex;
  std::vector<std::string> lines;
} trace;

// Copies the text under the lock, since only the copy is kept. A null text becomes an empty line,
// so the call still counts as trace received.
void keepTraceLine(int, char const* text) {
  std::lock_guard lock(trace.mutex);
  trace.lines.emplace_back(text ? text : "");
}

// Both values go into the scripted run and into run.secrets, where shutDown looks for them in the
// trace.
constexpr char kPassword[] = "demo-password";
constexpr char kToken[] = "tok-demo-7f3a";

using standin::jsonReply;

constexpr char kUploadKey[] = "/bucket/uploads/cube.gcode";

// A file that cannot be opened reads as an empty string, so comparing it with the non-empty upload
// fails without a separate check. Binary mode keeps the bytes as they are on disk.
std::string readAll(std::filesystem::path const& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Must run before configure and login, because the replies have to be in place when the client
// sends its first request. It also fills run.secrets and run.downloadUrl for later steps.
void scriptCloud(Run& run) {
  standin::StandInCloud& cloud = run.cloud;
  run.secrets.insert(run.secrets.end(), {kPassword, kToken});
  cloud.route("POST", "/user/public/login", jsonReply(R"({"code":1,"msg":"ok","data":{"token":")" + std::string(kToken) + R"(",
      "user":{"id":42,"user_nickname":"Demo Maker","user_email":"demo@example.com"}}})"));
  cloud.route("POST", "/work/index/getUserStore", jsonReply(R"({"code":1,"data":{}})"));
  cloud.route("POST", "/portal/index/country", jsonReply(R"({"code":1,"msg":"ok","data":[
      {"id":49,"hot":1,"code":"DE","name":"Germany","code2":"DEU","prefix":"49"},
      {"id":33,"hot":1,"code":"FR","name":"France","code2":"FRA","prefix":"33"},
      {"id":1,"hot":0,"code":"US","name":"United States","code2":"USA","prefix":"1"}]})"));
  // Cloud storage: the space lock hands out a presigned address in the stand-in's bucket.
  cloud.bucket("/bucket/", "md5");
  // The key's leading slash is dropped because the base address already ends in one: base plus
  // "bucket/uploads/cube.gcode".
  std::string const presigned = run.cloudUrl + std::string(kUploadKey).substr(1);
  cloud.route("POST", "/v2/cloud_storage/lockStorageSpace",
              jsonReply(R"({"code":1,"data":{"id":77,"preSignUrl":")" + presigned + R"("}})"));
  cloud.route("POST", "/v2/profile/newUploadFile", jsonReply(R"({"code":1,"data":{"id":901}})"));
  cloud.route("POST", "/v2/cloud_storage/unlockStorageSpace", jsonReply(R"({"code":1})"));
  // The address handed out for the PUT also serves the download in transfers and the print start
  // in mqtt.
  run.downloadUrl = presigned;
}

// Applies the settings, makes pool and client, then reads the settings back. On false the failure
// is already in the transcript and the caller must not use run.client, which may be null; a pool
// made before the failure stays in run for shutDown to release.
bool configure(Run& run) {
  char const* const step = "set-up and configuration";
  cloud_setupApi(&keepTraceLine, 1);  // 1: transfer trace, credentials masked
  Velmorin::SkyPush::Setup();
  SetupMach();
  cloud_enableTestServer(false);
  cloud_setCurrentCountry("DE");
  cloud_setTimeout(15000);
  cloud_setVersionHeader("kit-host/0.1");
  // A real host keeps the built-in domains; here every request goes to the stand-in instead.
  cloud_setPrefix(run.cloudUrl.c_str());

  run.pool = cloud_newPool(4);
  // Without a pool no client is attempted, so the one null check below covers both failures.
  run.client = run.pool ? cloud_newCloudClient(&run.cloudHost, run.pool) : nullptr;
  if (run.client == nullptr) return run.transcript.fail(step, "no client was made"), false;
  // A null country becomes an empty string, which then fails the comparison; building a
  // std::string from null would be undefined.
  std::string const country = cloud_currentCountry() ? cloud_currentCountry() : "";
  if (country != "DE" || cloud_timeout() != 15000 || cloud_isTestServer())
    return run.transcript.fail(step, "the settings did not hold"), false;
  if (run.client->loginState() != LoginState::LoggedOut)
    return run.transcript.fail(step, "a new client is not logged out"), false;
  run.transcript.ok(step, fmt::format("country {}, time-out {} ms, cloud at {}, pool of 4 workers", country,
                                      cloud_timeout(), run.cloudUrl));
  return true;
}

// The outcome of the login call arrives through run.cloudHost, so the step waits there before it
// looks at the client's state and token. Needs the client made by configure.
bool login(Run& run) {
  char const* const step = "login";
  run.client->login("demo@example.com", kPassword, 0);
  auto const user = run.cloudHost.waitLogin();
  if (!user) return run.transcript.fail(step, run.cloudHost.failure(EventType::Login)), false;
  char const* token = run.client->config()->getToken();
  if (run.client->loginState() != LoginState::LoggedIn || token == nullptr || *token == '\0')
    return run.transcript.fail(step, "the client holds no token after the login"), false;
  auto const seen = run.cloud.requestsTo("/user/public/login");
  if (seen.size() != 1) return run.transcript.fail(step, fmt::format("{} login requests", seen.size())), false;
  // Kept as text because mqtt passes it on as a string, to the password calculation and to the
  // command topic.
  run.userId = std::to_string(user->id);
  run.transcript.ok(step, fmt::format("user {} \"{}\", token held, login state logged in", user->id,
                                      user->user_nickname ? user->user_nickname : ""));
  return true;
}

// Returns nothing: a failure is recorded, but the steps after it still run, as none of them needs
// the countries.
void referenceData(Run& run) {
  char const* const step = "reference data (countries)";
  run.client->countries(false);
  auto const countries = run.cloudHost.waitCountries();
  if (countries.empty()) return run.transcript.fail(step, run.cloudHost.failure(EventType::Countries));
  std::string names;
  // Builds "DE Germany, FR France, US United States" from the scripted reply; a missing text shows
  // as "?" instead of passing null to fmt.
  for (auto const& c : countries) names += fmt::format("{}{} {}", names.empty() ? "" : ", ", c.code ? c.code : "?", c.name ? c.name : "?");
  // Checks the number of records and that the first is DE, so the reply's order has to survive
  // decoding.
  if (countries.size() != 3 || std::string(countries[0].code ? countries[0].code : "") != "DE")
    return run.transcript.fail(step, "unexpected records: " + names);
  run.transcript.ok(step, fmt::format("{} countries: {}", countries.size(), names));
}

// Uploads a generated file, following the chain of lock, PUT and confirmation by its events, then
// fetches it back and compares the bytes. It leaves the MD5, size and cloud file id in run for
// later steps.
void transfers(Run& run) {
  std::filesystem::path const local = run.dir / "cube.gcode";
  std::string bytes;
  // Whole lines are added until the text reaches at least 786432 bytes, so the last one may run
  // past that. Layer 5 gives "G1 Z1.00 E5 ; layer 5"; as the lines differ, swapped or repeated
  // pieces show in the comparison.
  for (int layer = 0; bytes.size() < 768 * 1024; ++layer) bytes += fmt::format("G1 Z{:.2f} E{} ; layer {}\n", layer * 0.2, layer, layer);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // uploadFile is given its path.
  std::ofstream(local, std::ios::binary) << bytes;
  run.fileMd5 = Velmorin::SkyPush::getMd5Hex(bytes);
  run.fileSize = static_cast<long>(bytes.size());

  auto const uploadFailed = [&](std::string const& why) {
    run.transcript.fail("upload", why);
    run.transcript.skip("download", "needs the uploaded file");
  };
  // The counter is compared with this starting value after the upload, so earlier reports cannot
  // pass for this transfer's.
  int const reportsBefore = run.progress.reports();
  Ctrl* upload = run.client->uploadFile("cube.gcode", local.c_str(), 7, 30000, 0, 0, nullptr, 0);
  if (upload == nullptr) return uploadFailed("uploadFile returned no handle for an existing file");
  auto const lock = run.cloudHost.takeEvent(EventType::LockSpace);
  // Each wait is entered only when the event before it came without error; otherwise the result
  // stays empty and no time is spent on an event that would not follow.
  auto const put = lock && !lock->isError ? run.cloudHost.takeEvent(EventType::UploadFile, std::chrono::seconds(60)) : std::nullopt;
  auto const confirm = put && !put->isError ? run.cloudHost.takeEvent(EventType::ConfirmFile) : std::nullopt;
  // A failed PUT is followed by a wait for the unlock event, so that the handle is not released
  // before it. Its result does not change the outcome.
  if (put && put->isError) run.cloudHost.takeEvent(EventType::UnlockSpace);
  run.progress.end();
  // The handle is the host's: released after the chain's last event.
  upload->release();
  // The results are judged only after the release, so none of the failure returns below leaves the
  // handle held.
  if (!lock || lock->isError) return uploadFailed(lock ? "space lock refused: " + describe(*lock) : "no space lock answer");
  if (!put || put->isError) return uploadFailed(put ? "PUT failed: " + describe(*put) : "no PUT result");
  if (!confirm || confirm->isError)
    return uploadFailed(confirm ? "confirmation failed: " + describe(*confirm) : "no confirmation");
  if (run.cloud.object(kUploadKey) != bytes) return uploadFailed("the bucket holds other bytes");
  if (run.progress.reports() == reportsBefore) return uploadFailed("no progress was reported");
  std::string const fileId = confirm->value("fileID");
  // If the text is empty or no number, from_chars leaves run.cloudFileId as it was.
  std::from_chars(fileId.data(), fileId.data() + fileId.size(), run.cloudFileId);
  run.transcript.ok("upload", fmt::format("{} bytes, MD5 {}, cloud file {}", bytes.size(), run.fileMd5,
                                          fileId.empty() ? "?" : fileId));

  std::filesystem::path const copy = run.dir / "downloads" / "cube.gcode";
  Ctrl* download = run.client->downloadFile(run.downloadUrl.c_str(), copy.c_str(), run.fileMd5.c_str(), 8, 30, 64 * 1024);
  // Without a handle there is nothing to wait for, and the step fails below with "no result".
  auto const done = download ? run.cloudHost.takeEvent(EventType::DownloadFile, std::chrono::seconds(60)) : std::nullopt;
  run.progress.end();
  if (download) download->release();
  if (!done || done->isError) return run.transcript.fail("download", done ? describe(*done) : "no result");
  if (readAll(copy) != bytes) return run.transcript.fail("download", "the downloaded file differs from the upload");
  run.transcript.ok("download", fmt::format("{} bytes into {}, MD5 checked", bytes.size(), copy.string()));
}

// Runs after failed steps too, so client and pool may be null here.
void shutDown(Run& run) {
  // Clients first, then the pool they ran on, then the libraries' own ends and the routers.
  if (run.client) run.client->release();
  run.client = nullptr;
  if (run.pool) run.pool->release();
  run.pool = nullptr;
  cloud_shutdownApi();
  Velmorin::SkyPush::Shutdown();
  ShutdownMach();
  Velmorin::SkyPush::DestroyInstance(run.cloudRouter);
  run.cloudRouter = nullptr;
  DestroyMachineInstance(run.printerRouter);
  run.printerRouter = nullptr;
  run.transcript.ok("shutdown", "client, pool, libraries and routers released");

  std::lock_guard lock(trace.mutex);
  // Counts lines, not hits: a line holding both password and token counts once. An empty string in
  // run.secrets would match every line.
  auto const leaks = std::count_if(trace.lines.begin(), trace.lines.end(), [&](std::string const& line) {
    return std::any_of(run.secrets.begin(), run.secrets.end(),
                       [&](std::string const& secret) { return line.find(secret) != std::string::npos; });
  });
  // With no lines the search above finds no leak and proves nothing, so an empty trace is a
  // failure.
  if (trace.lines.empty()) return run.transcript.fail("transfer trace", "the log callback received nothing");
  if (leaks > 0) return run.transcript.fail("transfer trace", fmt::format("{} lines show a credential", leaks));
  run.transcript.ok("transfer trace", fmt::format("{} lines to the log callback, none shows the password, the token "
                                                  "or a printer's key or nonce",
                                                  trace.lines.size()));
}
