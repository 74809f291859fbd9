#pragma once
// File-system questions on paths given as text.

#include <common/export.h>

#include <cstdint>
#include <filesystem>
#include <string>

// Size that stat reports; 0 when stat fails (a missing file and an empty one look alike).
KIT_COMMON_API std::uint64_t file_size(const char* path);
// True for an existing object (links followed); never throws.
KIT_COMMON_API bool exists(const char* path);
KIT_COMMON_API std::filesystem::path makePath(std::string const& path);
// True when something was created. Throws std::filesystem::filesystem_error on failure.
KIT_COMMON_API bool create_directories(std::string const& path);
KIT_COMMON_API std::string parent_path(std::string const& path);
// Throws std::filesystem::filesystem_error on failure.
KIT_COMMON_API std::string abspath(std::string const& path);
