#pragma once
// A folder of the benchmark run's own, made fresh under the temporary directory and removed with
// everything in it when the object goes: two runs at the same time never share files.

#include <filesystem>

namespace benchsupport {

class ScratchDir {
 public:
  explicit ScratchDir(char const* prefix);
  ~ScratchDir();
  ScratchDir(ScratchDir const&) = delete;
  ScratchDir& operator=(ScratchDir const&) = delete;

  std::filesystem::path const& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace benchsupport
