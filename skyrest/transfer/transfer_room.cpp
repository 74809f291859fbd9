#include <skyrest/transfer/transfer_room.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

namespace skyrest::http {
namespace {

constexpr std::uint64_t kLargestReserve = 1ull << 30;
// The file system takes the block a write starts whole, and a look may come while a write is
// halfway: the reserve covers both.
constexpr std::uint64_t kSlack = 64u << 10;

std::uint64_t less(std::uint64_t value, std::uint64_t minus) { return value > minus ? value - minus : 0; }

}  // namespace

// What the downloads of the process into one file system count, shared by their rooms.
struct DiskRoom::FileSystem {
  std::mutex mutex;
  bool limited = false;
  std::uint64_t free = 0;       // as of the last look
  std::uint64_t left = 0;       // of it, beyond the reserve
  std::uint64_t sinceLook = 0;  // bytes taken since the last look
  std::uint64_t settled = 0;    // of them, gone to the files: the next look sees them
  std::uint64_t inFlight = 0;   // taken, not yet settled (a look does not see them yet)
  std::uint64_t promised = 0;   // announced, not yet taken

  std::uint64_t counted() const { return settled + inFlight + promised; }
  std::uint64_t freeNow() const { return less(free, counted()); }
  std::uint64_t leftNow() const { return less(left, counted()); }

  // Lock held.
  void measure(int fd) {
    struct statvfs info {};
    if (::fstatvfs(fd, &info) != 0 || info.f_blocks == 0) {
      limited = false;
      return;
    }
    std::uint64_t const unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    std::uint64_t const total = static_cast<std::uint64_t>(info.f_blocks) * unit;
    std::uint64_t const bytes = static_cast<std::uint64_t>(info.f_bavail) * unit;
    free = less(bytes, unit + kSlack);
    left = less(bytes, std::min(total / 10, kLargestReserve) + unit + kSlack);
    sinceLook = 0;
    settled = 0;
    limited = true;
  }
};

namespace {

// The file systems downloads write to now, by device.
std::shared_ptr<DiskRoom::FileSystem> sharedFor(int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return nullptr;
  static std::mutex mutex;
  static auto* const writtenTo = new std::map<dev_t, std::weak_ptr<DiskRoom::FileSystem>>;
  std::lock_guard lock(mutex);
  std::erase_if(*writtenTo, [](auto const& entry) { return entry.second.expired(); });
  std::weak_ptr<DiskRoom::FileSystem>& entry = (*writtenTo)[info.st_dev];
  std::shared_ptr<DiskRoom::FileSystem> shared = entry.lock();
  if (!shared) {
    shared = std::make_shared<DiskRoom::FileSystem>();
    entry = shared;
  }
  return shared;
}

}  // namespace

DiskRoom::DiskRoom(int fd) : fd_(fd), shared_(sharedFor(fd)) {
  if (!shared_) return;
  std::lock_guard lock(shared_->mutex);
  shared_->measure(fd_);
}

DiskRoom::~DiskRoom() {
  if (!shared_) return;
  std::lock_guard lock(shared_->mutex);
  shared_->promised -= promised_;
  shared_->inFlight -= inFlight_;
  shared_->settled += inFlight_;
}

bool DiskRoom::limited() const {
  if (!shared_) return false;
  std::lock_guard lock(shared_->mutex);
  return shared_->limited;
}

std::uint64_t DiskRoom::left() const {
  if (!shared_) return std::numeric_limits<std::uint64_t>::max();
  std::lock_guard lock(shared_->mutex);
  return shared_->limited ? shared_->leftNow() : std::numeric_limits<std::uint64_t>::max();
}

std::uint64_t DiskRoom::free() const {
  if (!shared_) return std::numeric_limits<std::uint64_t>::max();
  std::lock_guard lock(shared_->mutex);
  return shared_->limited ? shared_->freeNow() : std::numeric_limits<std::uint64_t>::max();
}

bool DiskRoom::announce(std::uint64_t length) {
  if (!shared_) return true;
  std::lock_guard lock(shared_->mutex);
  // What the others counted may have gone meanwhile (a failed download's file is removed).
  if (shared_->limited && length > shared_->freeNow()) shared_->measure(fd_);
  if (!shared_->limited) return true;
  if (length > shared_->freeNow()) return false;
  shared_->promised += length;
  promised_ = length;
  bounded_ = true;
  return true;
}

bool DiskRoom::take(std::uint64_t bytes) {
  if (!shared_) return true;
  std::lock_guard lock(shared_->mutex);
  FileSystem& fs = *shared_;
  if (!fs.limited) return true;
  if (bounded_) {
    std::uint64_t const fromPromise = std::min(bytes, promised_);
    promised_ -= fromPromise;
    fs.promised -= fromPromise;
  } else {
    if (bytes > fs.leftNow() || fs.sinceLook + bytes > kRecheckBytes) {
      fs.measure(fd_);
      if (!fs.limited) return true;
    }
    if (bytes > fs.leftNow()) return false;
  }
  fs.sinceLook += bytes;
  fs.inFlight += bytes;
  inFlight_ += bytes;
  return true;
}

void DiskRoom::settle(std::uint64_t bytes) {
  if (!shared_) return;
  std::lock_guard lock(shared_->mutex);
  std::uint64_t const done = std::min(bytes, inFlight_);
  inFlight_ -= done;
  shared_->inFlight -= done;
  shared_->settled += done;
}

}  // namespace skyrest::http
