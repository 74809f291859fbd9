#pragma once
// Opens the hidden partial files of downloads in a folder as soon as they appear and keeps them
// open: once the downloads have removed them, the files' sizes and their blocks still tell what
// the downloads wrote, and the least free space the file system had meanwhile. Give a download
// some time before its first byte (a HEAD that answers late) so that its file is found.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace transfertest {

class PartialFileHold {
 public:
  // Holds the first partial file that appears, or every one (downloads at once).
  explicit PartialFileHold(std::filesystem::path folder, bool every = false)
      : looking_([this, every, folder = std::move(folder)](std::stop_token stop) {
          std::set<std::string> seen;
          while (!stop.stop_requested() && (every || fds_.empty())) {
            std::error_code error;
            for (auto const& e : std::filesystem::directory_iterator(folder, error)) {
              std::string const name = e.path().filename().string();
              if (name.front() != '.' || name.find(".part-") == std::string::npos || !seen.insert(name).second)
                continue;
              int const fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
              if (fd >= 0) fds_.push_back(fd);
              if (fd >= 0 && !every) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~PartialFileHold() {
    looking_ = {};
    for (int fd : fds_) ::close(fd);
  }
  PartialFileHold(PartialFileHold const&) = delete;
  PartialFileHold& operator=(PartialFileHold const&) = delete;

  // Stops looking; how many files were found. Ask after the downloads have ended.
  std::size_t held() {
    looking_.request_stop();
    if (looking_.joinable()) looking_.join();
    return fds_.size();
  }
  // The bytes written, and the bytes of the file system they took, by all files held.
  std::uint64_t written() {
    std::uint64_t sum = 0;
    for (struct stat const& info : status()) sum += static_cast<std::uint64_t>(info.st_size);
    return sum;
  }
  std::uint64_t taken() {
    std::uint64_t sum = 0;
    for (struct stat const& info : status()) sum += static_cast<std::uint64_t>(info.st_blocks) * 512;
    return sum;
  }

 private:
  std::vector<struct stat> status() {
    held();
    std::vector<struct stat> all;
    for (int fd : fds_) {
      struct stat info {};
      ::fstat(fd, &info);
      all.push_back(info);
    }
    return all;
  }

  std::vector<int> fds_;  // written by the looking thread until it is joined
  std::jthread looking_;
};

}  // namespace transfertest
