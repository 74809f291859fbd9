/*
 * Makes a uniquely named folder in the constructor and deletes it with its contents in the
 * destructor.
 */
#include "shared/scratch_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace benchsupport {

ScratchDir::ScratchDir(char const* prefix) {
  // mkdtemp overwrites the six X in place, so name then holds the real path.
  std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + name);
  path_ = name;
}

ScratchDir::~ScratchDir() {
  // With an error_code, a failed removal does not throw filesystem_error from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace benchsupport
