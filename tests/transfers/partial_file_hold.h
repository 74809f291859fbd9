#pragma once
// Opens the hidden partial file of a download in a folder as soon as it appears and keeps it
// open: once the download has removed it, the file's size and its blocks still tell what the
// download wrote, and the least free space the file system had meanwhile. Give the download
// some time before its first byte (a HEAD that answers late) so that the file is found.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <thread>

namespace transfertest {

class PartialFileHold {
 public:
  explicit PartialFileHold(std::filesystem::path folder)
      : looking_([this, folder = std::move(folder)](std::stop_token stop) {
          while (!stop.stop_requested() && fd_ < 0) {
            std::error_code error;
            for (auto const& e : std::filesystem::directory_iterator(folder, error)) {
              std::string const name = e.path().filename().string();
              if (name.front() != '.' || name.find(".part-") == std::string::npos) continue;
              fd_ = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
              if (fd_ >= 0) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~PartialFileHold() {
    looking_ = {};
    if (fd_ >= 0) ::close(fd_);
  }
  PartialFileHold(PartialFileHold const&) = delete;
  PartialFileHold& operator=(PartialFileHold const&) = delete;

  // Stops looking; whether the file was found. Ask after the download has ended.
  bool held() {
    looking_.request_stop();
    if (looking_.joinable()) looking_.join();
    return fd_ >= 0;
  }
  // The bytes written, and the bytes of the file system they took.
  std::uint64_t written() { return held() ? status().st_size : 0; }
  std::uint64_t taken() { return held() ? static_cast<std::uint64_t>(status().st_blocks) * 512 : 0; }

 private:
  struct stat status() const {
    struct stat info {};
    ::fstat(fd_, &info);
    return info;
  }

  int fd_ = -1;  // written by the looking thread until it is joined
  std::jthread looking_;
};

}  // namespace transfertest
