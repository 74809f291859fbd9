#include <skyrest/http/transfer_target.h>

#include <common/files.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace skyrest::http {
namespace {

namespace fs = std::filesystem;

constexpr char kPartMark[] = ".part-";

bool ensureDirectory(std::string const& localPath) {
  std::string const dir = parent_path(localPath);
  if (dir.empty() || access(dir.c_str(), F_OK) == 0) return true;
  try {
    return create_directories(dir);
  } catch (...) {
    return false;
  }
}

// A device, a pipe or the like cannot be replaced by a file (and must not be): it is written in
// place. A link is followed, so the file it names is the one replaced.
std::string resolvedTarget(std::string const& localPath, bool& inPlace) {
  std::error_code error;
  fs::path target = makePath(localPath);
  if (fs::is_symlink(target, error)) {
    fs::path const resolved = fs::weakly_canonical(target, error);
    if (!error) target = resolved;
  }
  fs::file_status const status = fs::status(target, error);
  inPlace = !error && fs::exists(status) && !fs::is_regular_file(status);
  return target.string();
}

// The permission bits of the regular file at path, if there is one.
std::optional<mode_t> permissionsOf(std::string const& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return info.st_mode & 0777;
}

// The name of a temporary file for target: a hidden name beside it, ending in the process, a
// counter and an attempt, so that no other download picks it.
std::string partPrefix(fs::path const& target) { return "." + target.filename().string() + kPartMark; }

std::string temporaryName(std::string const& target, int attempt) {
  static std::atomic<unsigned> counter{0};
  fs::path const path = makePath(target);
  std::string const name = partPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) +
                           "-" + std::to_string(attempt);
  return (path.parent_path() / name).string();
}

// The process that made a temporary file, from what follows the prefix: "<pid>-<n>-<n>".
std::optional<pid_t> makerOf(std::string_view rest) {
  pid_t pid = 0;
  auto const [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (error != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-') return std::nullopt;
  std::string_view tail(end + 1, rest.data() + rest.size() - end - 1);
  for (int group = 0; group < 2; ++group) {
    std::size_t digits = 0;
    while (digits < tail.size() && tail[digits] >= '0' && tail[digits] <= '9') ++digits;
    if (digits == 0) return std::nullopt;
    tail.remove_prefix(digits);
    if (group == 0) {
      if (tail.empty() || tail.front() != '-') return std::nullopt;
      tail.remove_prefix(1);
    }
  }
  if (!tail.empty()) return std::nullopt;
  return pid;
}

// A download that was killed leaves its temporary file behind. Those of processes that no
// longer run are removed here, so they do not pile up beside the target; a running process's
// files (this one's included) are left to it.
void removeAbandonedParts(std::string const& target) {
  fs::path const path = makePath(target);
  std::string const prefix = partPrefix(path);
  fs::path const dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code error;
  fs::directory_iterator entries(dir, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::string const name = entries->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::optional<pid_t> const maker = makerOf(std::string_view(name).substr(prefix.size()));
    if (!maker || *maker == getpid()) continue;
    if (::kill(*maker, 0) != 0 && errno == ESRCH) ::unlink(entries->path().c_str());
  }
}

// Creates the file exclusively, so nothing that already exists is ever opened by mistake. Over
// an existing file the bytes stay private until the file takes that file's bits at commit.
bool createExclusive(std::string const& path, bool replacing) {
  int const fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

DownloadTarget::DownloadTarget(std::string const& localPath) {
  if (!ensureDirectory(localPath)) return;
  bool inPlace = false;
  target_ = resolvedTarget(localPath, inPlace);
  if (inPlace) {
    out_.open(target_, std::ios::binary | std::ios::out | std::ios::trunc);
    return;
  }
  removeAbandonedParts(target_);
  replacing_ = permissionsOf(target_).has_value();
  for (int attempt = 0; attempt < 8 && temporary_.empty(); ++attempt) {
    std::string const candidate = temporaryName(target_, attempt);
    if (createExclusive(candidate, replacing_)) temporary_ = candidate;
  }
  if (temporary_.empty()) return;
  out_.open(temporary_, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!out_.is_open()) discard();
}

DownloadTarget::~DownloadTarget() {
  if (out_.is_open()) out_.close();
  if (!committed_) discard();
}

bool DownloadTarget::commit() {
  if (!out_.is_open()) return false;
  out_.flush();
  bool const written = static_cast<bool>(out_);
  out_.close();
  if (!written || out_.fail()) return false;
  if (temporary_.empty()) return committed_ = true;
  // The file replaced keeps its permission bits: a private file stays private. (Should it have
  // gone away meanwhile, the new one keeps the private bits it was made with.)
  if (std::optional<mode_t> const mode = permissionsOf(target_))
    if (::chmod(temporary_.c_str(), *mode) != 0) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  temporary_.clear();
  return committed_ = true;
}

void DownloadTarget::discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace skyrest::http
