#pragma once
// A tmpfs of a given size for the tests of a filling disk, so that no test can fill the
// machine's own. It is mounted in a private mount namespace of the calling thread (the tests
// run as root): nothing outside sees it, and threads see it only when the thread that made it
// starts them afterwards. Make it before the pool and the client that run the downloads.

#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace transfertest {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::uint64_t bytes) {
    char name[] = "/tmp/small-fs-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("small-fs", name, "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) != 0) {
      rmdir(name);
      throw std::runtime_error("cannot mount a tmpfs (tests run as root)");
    }
  }
  ~SmallFileSystem() {
    umount2(path_.c_str(), MNT_DETACH);
    rmdir(path_.c_str());
  }
  SmallFileSystem(SmallFileSystem const&) = delete;
  SmallFileSystem& operator=(SmallFileSystem const&) = delete;

  std::filesystem::path const& path() const { return path_; }

  std::uint64_t size() const { return numbers().f_blocks * numbers().f_frsize; }
  std::uint64_t free() const { return numbers().f_bavail * numbers().f_frsize; }
  // What a download must leave free: a tenth of the file system, at most 1 GiB.
  std::uint64_t reserve() const { return std::min<std::uint64_t>(size() / 10, 1ull << 30); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (auto const& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  struct statvfs numbers() const {
    struct statvfs info {};
    EXPECT_EQ(statvfs(path_.c_str(), &info), 0);
    return info;
  }

  std::filesystem::path path_;
};

}  // namespace transfertest
