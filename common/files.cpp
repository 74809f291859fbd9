/*
 * Answers file-system questions with stat and std::filesystem, turning text paths into path
 * objects for each call.
 */
#include <common/files.h>

#include <sys/stat.h>

#include <system_error>

std::uint64_t file_size(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool exists(const char* path) {
  // With an error code passed in, a failed lookup such as a denied folder comes back as false
  // instead of an exception.
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(path), ec);
}

std::filesystem::path makePath(std::string const& path) { return std::filesystem::path(path); }

// False also means that the directory was already there.
bool create_directories(std::string const& path) { return std::filesystem::create_directories(path); }

std::string parent_path(std::string const& path) { return std::filesystem::path(path).parent_path().string(); }

std::string abspath(std::string const& path) { return std::filesystem::absolute(path).string(); }
