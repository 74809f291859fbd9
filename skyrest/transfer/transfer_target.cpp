#include <skyrest/transfer/transfer_target.h>

#include <common/files.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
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

// Whether the temporary file at path was left by a download that no longer runs: no process
// holds its lock, and the process its name tells does not run here either (a download of a
// version that took no lock). A process of another PID namespace seems gone by its number,
// but holds the lock while it writes. When the lock cannot be asked, the file is kept.
bool abandoned(fs::path const& path, pid_t maker) {
  if (::kill(maker, 0) == 0 || errno != ESRCH) return false;
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  int const fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  bool const unheld = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
  // Removed while the lock is held, so that no writer can take the file meanwhile.
  bool const removed = unheld && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

// A download that was killed leaves its temporary file behind. Those no download writes any
// more are removed here, so they do not pile up beside the target; a running download's files
// (this process's included) are left to it.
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
    abandoned(entries->path(), *maker);
  }
}

// Creates the file exclusively, so nothing that already exists is ever opened by mistake, and
// takes its lock; -1 when the name is taken. Over an existing file the bytes stay private until
// the file takes that file's bits at commit. A cleaner of another process may come between the
// making and the lock and remove the file: the name is given up then. Where the file system
// has no locks, the file goes unlocked.
int createExclusive(std::string const& path, bool replacing) {
  int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
  if (fd < 0) return -1;
  bool const heldElsewhere = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  struct stat info {};
  if (heldElsewhere || ::fstat(fd, &info) != 0 || info.st_nlink == 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DownloadTarget::DownloadTarget(std::string const& localPath) {
  if (!ensureDirectory(localPath)) return;
  bool inPlace = false;
  target_ = resolvedTarget(localPath, inPlace);
  if (inPlace) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    file_.attach(fd_);
    return;
  }
  removeAbandonedParts(target_);
  bool const replacing = permissionsOf(target_).has_value();
  for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
    std::string const candidate = temporaryName(target_, attempt);
    fd_ = createExclusive(candidate, replacing);
    if (fd_ >= 0) temporary_ = candidate;
  }
  file_.attach(fd_);
}

DownloadTarget::~DownloadTarget() {
  if (!committed_) discard();
  close();
}

bool DownloadTarget::close() {
  if (fd_ < 0) return true;
  // Linux frees the descriptor also when close is interrupted.
  bool const closed = ::close(fd_) == 0 || errno == EINTR;
  fd_ = -1;
  file_.attach(-1);
  return closed;
}

// Whether the temporary name still leads to the file written, and to nothing else.
bool DownloadTarget::stillNamed() const {
  struct stat named {}, written {};
  return ::lstat(temporary_.c_str(), &named) == 0 && ::fstat(fd_, &written) == 0 &&
         named.st_dev == written.st_dev && named.st_ino == written.st_ino;
}

bool DownloadTarget::commit() {
  if (fd_ < 0) return false;
  bool const written = static_cast<bool>(out_);
  if (temporary_.empty()) return close() && written && (committed_ = true);
  if (!written) return false;
  // The file replaced keeps its permission bits: a private file stays private. (Should it have
  // gone away meanwhile, the new one keeps the private bits it was made with.)
  if (std::optional<mode_t> const mode = permissionsOf(target_))
    if (::fchmod(fd_, *mode) != 0) return false;
  // A name that leads elsewhere now is not put at the target.
  if (!stillNamed() || !close()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  temporary_.clear();
  return committed_ = true;
}

void DownloadTarget::discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace skyrest::http
