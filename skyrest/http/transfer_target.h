#pragma once
// The local file a download writes. The bytes go to a temporary file next to the target and
// replace it only when the download has succeeded, so a failed or stopped download leaves
// whatever was at the path before untouched. A replaced file's permission bits carry over to
// its successor, and the temporary files that killed downloads left beside the target are
// removed by the next download to it.

#include <fstream>
#include <string>

namespace skyrest::http {

class DownloadTarget {
 public:
  // Makes the missing directories and opens the file to write; see isOpen.
  explicit DownloadTarget(std::string const& localPath);
  // Removes the temporary file unless commit succeeded.
  ~DownloadTarget();
  DownloadTarget(DownloadTarget const&) = delete;
  DownloadTarget& operator=(DownloadTarget const&) = delete;

  bool isOpen() const { return out_.is_open(); }
  std::ofstream& stream() { return out_; }
  // The file the bytes go to until commit; empty when the target is written in place.
  std::string const& partialFile() const { return temporary_; }
  // Closes the file and puts it at the local path; false when that fails.
  bool commit();

 private:
  void discard();

  std::string target_;
  std::string temporary_;  // empty: the target itself is written (not a regular file)
  std::ofstream out_;
  bool replacing_ = false;  // a regular file was at the path when the download began
  bool committed_ = false;
};

}  // namespace skyrest::http
