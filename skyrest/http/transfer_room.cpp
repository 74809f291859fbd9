#include <skyrest/http/transfer_room.h>

#include <sys/statvfs.h>

#include <algorithm>

namespace skyrest::http {
namespace {

constexpr std::uint64_t kLargestReserve = 1ull << 30;
// When the free space is asked, the file stream may still hold a few KiB that are not in the
// file, and the file system takes the block a write starts whole: the reserve covers both.
constexpr std::uint64_t kSlack = 64u << 10;

}  // namespace

DiskRoom::DiskRoom(int fd) : fd_(fd) { measure(); }

void DiskRoom::measure() {
  struct statvfs info {};
  if (fd_ < 0 || ::fstatvfs(fd_, &info) != 0 || info.f_blocks == 0) {
    limited_ = false;
    return;
  }
  std::uint64_t const unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  std::uint64_t const total = static_cast<std::uint64_t>(info.f_blocks) * unit;
  std::uint64_t const free = static_cast<std::uint64_t>(info.f_bavail) * unit;
  std::uint64_t const reserve = std::min(total / 10, kLargestReserve) + unit + kSlack;
  free_ = free > unit + kSlack ? free - unit - kSlack : 0;
  left_ = free > reserve ? free - reserve : 0;
  budget_ = std::min(left_, kRecheckBytes);
  limited_ = true;
}

bool DiskRoom::announce(std::uint64_t length) {
  if (!limited_) return true;
  if (length > free_) return false;
  limited_ = false;
  return true;
}

bool DiskRoom::take(std::uint64_t bytes) {
  if (!limited_) return true;
  if (bytes > budget_) {
    measure();
    if (!limited_) return true;
    if (bytes > left_) return false;
    budget_ = std::max(budget_, bytes);
  }
  budget_ -= bytes;
  left_ -= bytes;
  return true;
}

}  // namespace skyrest::http
