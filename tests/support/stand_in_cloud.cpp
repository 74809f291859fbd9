/*
 * Runs a Python server as a child process and steers it over HTTP. The constructor starts the
 * child and reads one line of JSON from its output, which gives the ports and the CA file; from
 * then on routes, objects and recorded requests pass through control() as JSON or raw bytes. The
 * child's standard input is a lifeline: closing it tells the server to end. Separately,
 * trustTestCa changes what this process sees at libcurl's default CA paths.
 */
#include "support/stand_in_cloud.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace standin {
namespace {

// Bits gather in value, and bits + 8 of them are still unwritten. For "TWE=": T (19) and W (22)
// make 1238 with bits at 4, and 1238 >> 4 = 77 gives 'M'; E (4) then gives 'a'. Characters outside
// the alphabet, such as '=' and line breaks, are skipped.
std::string base64Decode(std::string const& text) {
  static std::string const alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = -8;
  for (char c : text) {
    auto const index = alphabet.find(c);
    if (index == std::string::npos) continue;
    value = (value << 6) | static_cast<unsigned>(index);
    bits += 6;
    if (bits >= 0) {
      out.push_back(static_cast<char>((value >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

std::string base64Encode(std::string_view bytes) {
  static char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = -6;
  for (unsigned char c : bytes) {
    value = (value << 8) | c;
    bits += 8;
    while (bits >= 0) {
      out.push_back(alphabet[(value >> bits) & 0x3F]);
      bits -= 6;
    }
  }
  // Leftover bits are padded with zeros to a full group of six. For "M" (77) the loop writes 77 >>
  // 2 = 19, 'T', and leaves bits at -4; here (77 << 8) >> 4, masked, is 16, 'Q'. The padding below
  // makes it "TQ==".
  if (bits > -6) out.push_back(alphabet[((value << 8) >> (bits + 8)) & 0x3F]);
  while (out.size() % 4) out.push_back('=');
  return out;
}

// libcurl takes any return value other than the number of bytes offered as a write error and
// aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

nlohmann::json replyJson(Reply const& reply) {
  nlohmann::json j = {{"status", reply.status}, {"delay_ms", reply.delayMs},
                      {"garbage", reply.garbage}, {"close", reply.close}};
  if (!reply.contentType.empty()) j["content_type"] = reply.contentType;
  j["headers"] = nlohmann::json::array();
  for (auto const& [name, value] : reply.headers) j["headers"].push_back({name, value});
  if (reply.repeatCount != 0)
    j["repeat"] = {{"byte", std::string(1, reply.repeatByte)}, {"count", reply.repeatCount}};
  else
    j["body_b64"] = base64Encode(reply.body);
  if (reply.cutAfter) j["cut_after"] = *reply.cutAfter;
  if (reply.raw) j["raw_b64"] = base64Encode(*reply.raw);
  j["no_length"] = reply.noLength;
  j["endless"] = reply.endless;
  j["repeat_byte"] = std::string(1, reply.repeatByte);
  j["gzip"] = reply.gzip;
  j["no_tls_close"] = reply.noTlsClose;
  if (reply.trickleBytes != 0) j["trickle"] = {{"bytes", reply.trickleBytes}, {"ms", reply.trickleMs}};
  return j;
}

std::string hashLinkName(std::string const& caFile) {
  std::string command = "openssl x509 -hash -noout -in '" + caFile + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("openssl x509 -hash failed");
  char buffer[64] = {};
  std::string hash = fgets(buffer, sizeof buffer, pipe) ? buffer : "";
  pclose(pipe);
  while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
  if (hash.empty()) throw std::runtime_error("no subject hash for the test CA");
  // OpenSSL looks up a CA in a directory by a file named after its subject hash plus a counter: a
  // hash of 1a2b3c4d is sought as 1a2b3c4d.0.
  return hash + ".0";
}

void run(std::string const& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace

// Sizes are compared first because strncasecmp alone would accept a mere prefix, and a string_view
// need not end in a zero byte.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (auto const& [n, v] : headers)
    if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return v;
  return std::nullopt;
}

StandInCloud::StandInCloud() {
  char pattern[] = "/tmp/stand-in-cloud.XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;

  int in[2], out[2];
  // With close-on-exec, no other child started later inherits the write end of the server's input,
  // which would keep the server running after the destructor closes it. The copies made by dup2
  // for descriptors 0 and 1 do not carry the flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::string const script = std::string(KIT_SOURCE_DIR) + "/tests/support/stand_in_cloud.py";
  // -I -S: no user site or start-up hooks, which also halves the start-up time.
  char const* argv[] = {"python3", "-I", "-S", script.c_str(), "--dir", dir_.c_str(), nullptr};
  pid_t pid = -1;
  int const spawned = posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends. Were out[1] still open here, the read below would never
  // see the end of input if the server died at start.
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    throw std::runtime_error("cannot start python3");
  }
  pid_ = pid;
  stdinFd_ = in[1];

  // Blocks until the server has written its first line or has closed its output; an empty line
  // therefore means that it ended without reporting its ports.
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(out[0]);
  if (line.empty()) throw std::runtime_error("the stand-in cloud did not start");
  auto const ports = nlohmann::json::parse(line);
  controlPort_ = ports.at("control");
  // The order must match the enumerators of Listener, since port() uses their values as indexes.
  ports_[0] = ports.at("http");
  ports_[1] = ports.at("https");
  ports_[2] = ports.at("https_wrong_name");
  ports_[3] = ports.at("https_untrusted");
  caFile_ = ports.at("ca");
}

StandInCloud::~StandInCloud() {
  if (stdinFd_ >= 0) close(stdinFd_);  // the server ends when its input closes
  if (pid_ > 0) {
    int status = 0;
    // Waits up to 200 times 10 ms, about two seconds, for the server to end by itself.
    for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(10000);
    // If the loop has already reaped the child, this call returns -1 and not 0, so the kill is
    // skipped and no signal goes to a process number that may have been reused.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
}

int StandInCloud::port(Listener listener) const { return ports_[static_cast<int>(listener)]; }

std::string StandInCloud::url(std::string_view path, Listener listener, std::string_view host) const {
  std::string const scheme = listener == Listener::Http ? "http" : "https";
  return scheme + "://" + std::string(host) + ":" + std::to_string(port(listener)) + std::string(path);
}

// Anything but a completed exchange with status 200 throws, so callers can parse the answer
// without checking it.
std::string StandInCloud::control(std::string_view method, std::string_view what, std::string_view body) const {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) throw std::runtime_error("curl_easy_init failed");
  std::string const target = "http://127.0.0.1:" + std::to_string(controlPort_) + "/__standin/" + std::string(what);
  std::string answer;
  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, std::string(method).c_str());
  if (method != "GET") {
    // libcurl keeps this pointer without copying, so body must outlive the transfer. The explicit
    // size lets it contain zero bytes or lack a terminator.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  CURLcode const code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK || status != 200)
    throw std::runtime_error("stand-in control " + std::string(what) + " failed");
  return answer;
}

void StandInCloud::route(std::string_view method, std::string_view path, Reply const& reply) {
  route(method, path, std::vector<Reply>{reply});
}

void StandInCloud::route(std::string_view method, std::string_view path, std::vector<Reply> const& sequence) {
  // The whole sequence goes out in one request; the overload for a single reply wraps it in a
  // vector and ends up here too.
  nlohmann::json j = {{"method", method}, {"path", path}, {"replies", nlohmann::json::array()}};
  for (auto const& reply : sequence) j["replies"].push_back(replyJson(reply));
  control("POST", "route", j.dump());
}

void StandInCloud::bucket(std::string_view prefix, std::string_view etag) {
  control("POST", "bucket", nlohmann::json{{"prefix", prefix}, {"etag", etag}}.dump());
}

void StandInCloud::putObject(std::string_view key, std::string_view bytes) {
  // Escaping keeps the key a single query value: "a/b&c" becomes "a%2Fb%26c", so the '&' does not
  // start another parameter.
  char* escaped = curl_escape(key.data(), static_cast<int>(key.size()));
  std::string const what = std::string("object?key=") + escaped;
  curl_free(escaped);
  control("PUT", what, bytes);
}

std::optional<std::string> StandInCloud::object(std::string_view key) const {
  char* escaped = curl_escape(key.data(), static_cast<int>(key.size()));
  std::string const what = std::string("object?key=") + escaped;
  curl_free(escaped);
  auto const j = nlohmann::json::parse(control("GET", what));
  // A missing object is reported inside a normal 200 answer, since control() would throw on a 404.
  if (!j.at("found").get<bool>()) return std::nullopt;
  return base64Decode(j.at("body_b64").get<std::string>());
}

std::vector<RecordedRequest> StandInCloud::requests() const {
  auto const j = nlohmann::json::parse(control("GET", "requests"));
  std::vector<RecordedRequest> out;
  for (auto const& r : j.at("requests")) {
    RecordedRequest request;
    request.method = r.at("method");
    request.target = r.at("target");
    request.listener = r.at("listener");
    for (auto const& h : r.at("headers")) request.headers.emplace_back(h.at(0), h.at(1));
    for (auto const& h : r.at("raw_headers")) request.rawHeaders.push_back(h);
    request.body = base64Decode(r.at("body_b64").get<std::string>());
    out.push_back(std::move(request));
  }
  return out;
}

std::vector<RecordedRequest> StandInCloud::requestsTo(std::string_view path) const {
  std::vector<RecordedRequest> out;
  // The query is cut off before comparing: "/a?x=1" matches "/a". Without a '?', find gives npos
  // and substr keeps the whole target.
  for (auto& r : requests())
    if (std::string_view(r.target).substr(0, r.target.find('?')) == path) out.push_back(std::move(r));
  return out;
}

Stats StandInCloud::stats() const {
  auto const j = nlohmann::json::parse(control("GET", "stats"));
  return {j.at("active"), j.at("max_active"), j.at("connections")};
}

void StandInCloud::reset() { control("POST", "reset"); }

void trustTestCa(std::string const& caFile) {
  // These are the default paths built into libcurl. Either may be null, and the steps for it are
  // then left out.
  curl_version_info_data const* info = curl_version_info(CURLVERSION_NOW);
  std::string const bundle = info->cainfo ? info->cainfo : "";
  std::string const directory = info->capath ? info->capath : "";
  // Copies of the system's CA file and directory with the test CA added, on a tmpfs that exists
  // only in this process's private mount namespace, bound over the system's paths there.
  std::string const copy = "/tmp/stand-in-trust";
  mkdir(copy.c_str(), 0700);
  // Needs the privilege to create mount namespaces. The shell commands run below are children of
  // this thread and so mount inside the new namespace.
  if (unshare(CLONE_NEWNS) != 0) throw std::runtime_error("unshare(CLONE_NEWNS) failed");
  // Must come before the first mount: with shared propagation, the mounts below would also appear
  // in the system's own namespace.
  run("mount --make-rprivate /");
  run("mount -t tmpfs stand-in-trust '" + copy + "'");
  if (!directory.empty()) {
    run("cp -a '" + directory + "/.' '" + copy + "/'");
    run("cp '" + caFile + "' '" + copy + "/" + hashLinkName(caFile) + "'");
  }
  // The originals have to be read before the bind mounts hide them.
  if (!bundle.empty()) run("cat '" + bundle + "' '" + caFile + "' > '" + copy + "/.bundle.pem'");
  if (!directory.empty()) run("mount --bind '" + copy + "' '" + directory + "'");
  // The bundle may live inside the directory just replaced; it is bound last.
  if (!bundle.empty()) run("mount --bind '" + copy + "/.bundle.pem' '" + bundle + "'");
}

}  // namespace standin
