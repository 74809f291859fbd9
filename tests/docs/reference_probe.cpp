// Runs one situation of skyrest/host_reference.md against the stand-in cloud, through the installed
// interface only, and prints what the host got: "word 0x........", "isError N", "msg ..." of the
// event the situation is about, then facts of its own ("name value"). code_words_reference.py
// compares the word with the one the reference's tables give for that situation.
#include <skyrest/cloud_api.h>
#include <skyrest/cloud_client.h>
#include <skyrest/event_handler.h>
#include <skyrest/http/ctrl.h>

#include <support/stand_in_cloud.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A copy of one event that owns its text, so it can be read after the callback has returned. The
// initial type and isError of -1 stand for an event that never came.
struct Seen {
  int type = -1;
  int isError = -1;
  int code = 0;
  std::string msg;
};

class Host : public EmptyEventHandler {
 public:
  void event(CloudEvent const* e) override {
    std::lock_guard lock(mutex_);
    // A null message is stored as an empty string, because a std::string must not be built from a
    // null pointer.
    events_.push_back({static_cast<int>(e->type), e->isError, e->code, e->msg ? e->msg : ""});
    changed_.notify_all();
  }
  // A login that succeeds arrives as a record and not as a CloudEvent. It is filed under the Login
  // type too, so one wait for that type ends on either outcome.
  void event(LoginResponse const*) override {
    std::lock_guard lock(mutex_);
    events_.push_back({static_cast<int>(EventType::Login), 0, 0, "record"});
    changed_.notify_all();
  }
  // The first event of one of the types, waiting for it up to 20 s; type -1 when none came.
  Seen wait(std::initializer_list<int> types) {
    std::unique_lock lock(mutex_);
    Seen found;
    // The whole list is searched at the start and after each wake-up, so an event that arrived
    // before the wait began is found too. Events are not removed: a second wait for the same type
    // returns the same one.
    changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      // Arrival order decides, not the order of the wanted types: a wait for 6 and 7 returns
      // whichever was stored first.
      for (Seen const& e : events_)
        for (int type : types)
          if (e.type == type) return found = e, true;
      return false;
    });
    return found;
  }
  Seen wait(int type) { return wait({type}); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Seen> events_;
};

void print(Seen const& seen) {
  // The code is printed as its bit pattern, eight digits wide, so 1 becomes 0x00000001. If nothing
  // came the word is 0x00000000 as well, and only isError -1 tells that from a real code of 0.
  std::printf("word 0x%08X\nisError %d\nmsg %s\n", static_cast<unsigned>(seen.code), seen.isError, seen.msg.c_str());
}

constexpr int kPrinterDetail = static_cast<int>(EventType::PrinterDetail);
constexpr char kDetailPath[] = "/api/v2/printer/info";
constexpr int kUnlock = 6, kConfirm = 7, kUpload = 8, kDownload = 9;

// Members are destroyed in reverse order after the destructor's body has run, so the client is
// released while the host it reports to and the cloud it talks to still exist.
struct Probe {
  standin::StandInCloud cloud;
  Host host;
  ICloudClient* client = nullptr;
  // The process id keeps probes running side by side out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("reference-probe-" + std::to_string(::getpid()));

  Probe() {
    cloud_setupApi(nullptr, 0);
    cloud_setPrefix(cloud.url("/api").c_str());
    client = cloud_newCloudClient(&host, nullptr);
    // Process ids are reused, so a folder left by an earlier run may be in the way.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Probe() {
    if (client) client->release();
    fs::remove_all(dir);
  }

  // A record call (printerDetail) answered with reply.
  Seen detailAnsweredWith(standin::Reply const& reply) {
    client->config()->updateToken("tok", 0);
    // The route is in place before the call, so the request cannot arrive ahead of its answer.
    cloud.route("GET", kDetailPath, reply);
    client->printerDetail(7);
    return host.wait(kPrinterDetail);
  }

  // An upload whose PUT storage answers with put; prints event 8 and whether the lock was released.
  void uploadAnswered(standin::Reply const* put, char const* etag) {
    client->config()->updateToken("tok", 0);
    std::string const target = cloud.url("/bucket/part");
    cloud.route("POST", "/api/v2/cloud_storage/lockStorageSpace",
                standin::jsonReply(R"({"code":1,"data":{"id":5,"url":"u","preSignUrl":")" + target + "\"}}"));
    cloud.route("POST", "/api/v2/cloud_storage/unlockStorageSpace", standin::jsonReply(R"({"code":1})"));
    cloud.route("POST", "/api/v2/profile/newUploadFile", standin::jsonReply(R"({"code":1,"data":{"id":9}})"));
    if (put) cloud.route("PUT", "/bucket/part", *put);
    else cloud.bucket("/bucket/", etag);
    std::string const local = (dir / "model.gcode").string();
    // The temporary stream is closed at the end of this statement, so all six bytes are in the
    // file before the upload opens it.
    std::ofstream(local, std::ios::binary) << "G1 X1\n";
    Ctrl* handle = client->uploadFile("model.gcode", local.c_str(), 1, 10000, 0, 0, nullptr, 0);
    // Without a handle the probe does not wait for an event; "word none" is the whole answer.
    if (!handle) return void(std::printf("word none\n"));
    print(host.wait(kUpload));
    // Prints 1 only if the unlock event was stored before any confirm event. A confirm first, or
    // neither within 20 s, prints 0.
    std::printf("unlocked %d\n", host.wait({kUnlock, kConfirm}).type == kUnlock ? 1 : 0);
    handle->release();
  }

  void download(std::string const& target) {
    cloud.bucket("/files/");
    cloud.putObject("/files/a.bin", "bytes");
    Ctrl* handle = client->downloadFile(cloud.url("/files/a.bin").c_str(), target.c_str(), "", 1, 10, 0);
    if (!handle) return void(std::printf("word none\n"));
    print(host.wait(kDownload));
    handle->release();
  }
};

// The bytes stand for the whole response, so the caller writes the status line, the headers and
// the blank line itself.
standin::Reply raw(std::string bytes) {
  standin::Reply reply;
  reply.raw = std::move(bytes);
  return reply;
}

std::string headerLines(std::size_t count, std::string const& line) {
  std::string text;
  // The final size is known: 100000 lines of the 8-byte "X-A: 1" header, line end included, take
  // 800000 bytes.
  text.reserve(count * line.size());
  for (std::size_t i = 0; i < count; ++i) text += line;
  return text;
}

// The key is the command-line argument. Each function gets a freshly built Probe, so no token,
// route or event carries over between situations.
std::map<std::string, std::function<void(Probe&)>> const kSituations{
    {"reply without code",
     [](Probe& p) { print(p.detailAnsweredWith(standin::jsonReply(R"({"msg":"kept","data":{}})"))); }},
    {"json cut on close",
     [](Probe& p) {
       standin::Reply reply = standin::jsonReply(R"({"code":1,"msg":"","data":{"id":)");
       // Without a length the closing connection marks the end of the body. The transfer therefore
       // counts as complete, and it is the JSON parser that meets the cut.
       reply.noLength = true;
       print(p.detailAnsweredWith(reply));
     }},
    {"100000 headers",
     [](Probe& p) {
       print(p.detailAnsweredWith(raw("HTTP/1.1 200 OK\r\n" + headerLines(100000, "X-A: 1\r\n") + "\r\n")));
     }},
    {"endless 1xx",
     [](Probe& p) { print(p.detailAnsweredWith(raw(headerLines(100000, "HTTP/1.1 100 Continue\r\n\r\n")))); }},
    {"one long header line",
     [](Probe& p) {
       // libcurl takes header lines of up to 100 KiB.
       print(p.detailAnsweredWith(raw("HTTP/1.1 200 OK\r\nX-A: " + std::string(200 << 10, 'a') + "\r\n\r\n")));
     }},
    {"unsupported scheme",
     [](Probe& p) {
       p.client->clientReport("ftp://127.0.0.1:1/report", "{}", 2);
       print(p.host.wait(static_cast<int>(EventType::ClientReport)));
     }},
    {"login without token",
     [](Probe& p) {
       // The server reports success with code 1 but sends no data, and so no token.
       p.cloud.route("POST", "/api/user/public/login", standin::jsonReply(R"({"code":1})"));
       p.client->login("user", "secret", 0);
       // The login has to be over before its state and token are read; which event ended it does
       // not matter here.
       p.host.wait(static_cast<int>(EventType::Login));
       std::printf("loggedIn %d\n", p.client->loginState() == LoginState::LoggedIn ? 1 : 0);
       std::printf("tokenNull %d\n", p.client->config()->getToken() == nullptr ? 1 : 0);
       p.client->printerDetail(7);
       print(p.host.wait(kPrinterDetail));
       // Shows whether the detail call reached the server at all or was answered without a
       // request.
       std::printf("requests %zu\n", p.cloud.requestsTo(kDetailPath).size());
     }},
    {"put 403",
     [](Probe& p) {
       standin::Reply reply;
       reply.status = 403;
       p.uploadAnswered(&reply, nullptr);
     }},
    {"put 500",
     [](Probe& p) {
       standin::Reply reply;
       reply.status = 500;
       p.uploadAnswered(&reply, nullptr);
     }},
    {"put 201",
     [](Probe& p) {
       standin::Reply reply;
       reply.status = 201;
       p.uploadAnswered(&reply, nullptr);
     }},
    {"put etag not md5", [](Probe& p) { p.uploadAnswered(nullptr, "0123456789abcdef0123456789abcdef"); }},
    {"put no etag", [](Probe& p) { p.uploadAnswered(nullptr, "none"); }},
    {"download into missing folders",
     [](Probe& p) {
       // Neither "new" nor "folders" exists yet; the fact printed afterwards tells whether the
       // download made them.
       fs::path const target = p.dir / "new" / "folders" / "a.bin";
       p.download(target.string());
       std::printf("created %d\n", fs::is_regular_file(target) ? 1 : 0);
     }},
    {"download under a file",
     [](Probe& p) {
       // "plain" is a regular file, so no folder of that name can be made and the path below it
       // cannot be opened.
       std::ofstream(p.dir / "plain", std::ios::binary) << "x";
       p.download((p.dir / "plain" / "a.bin").string());
     }},
};

}  // namespace

int main(int argc, char** argv) {
  // The name is checked before a Probe exists, so a wrong one starts no cloud and makes no folder;
  // it lists the known names and exits with 2.
  if (argc != 2 || !kSituations.count(argv[1])) {
    std::fprintf(stderr, "usage: reference_probe <situation>; situations:\n");
    for (auto const& [name, run] : kSituations) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
  }
  {
    // The inner block ends the Probe, and with it the client, before the API is shut down.
    Probe probe;
    kSituations.at(argv[1])(probe);
  }
  cloud_shutdownApi();
  return 0;
}
