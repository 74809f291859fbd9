#include <skyrest/http/transfer_target.h>

#include <common/files.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <system_error>

namespace skyrest::http {
namespace {

namespace fs = std::filesystem;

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

// A name no other download picks: the target's name, the process and a counter.
std::string temporaryName(std::string const& target, int attempt) {
  static std::atomic<unsigned> counter{0};
  fs::path const path = makePath(target);
  std::string name = "." + path.filename().string() + ".part-" + std::to_string(getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)) + "-" + std::to_string(attempt);
  return (path.parent_path() / name).string();
}

// Creates the file exclusively, so nothing that already exists is ever opened by mistake.
bool createExclusive(std::string const& path) {
  int const fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
  for (int attempt = 0; attempt < 8 && temporary_.empty(); ++attempt) {
    std::string const candidate = temporaryName(target_, attempt);
    if (createExclusive(candidate)) temporary_ = candidate;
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
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  temporary_.clear();
  return committed_ = true;
}

void DownloadTarget::discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace skyrest::http
