#pragma once
// The local file a download writes. The bytes go to a temporary file next to the target and
// replace it only when the download has succeeded, so a failed or stopped download leaves
// whatever was at the path before untouched. A replaced file's permission bits carry over to
// its successor, and the temporary files that killed downloads left beside the target are
// removed by the next download to it.
//
// The temporary file is reached by its name only when it is made (exclusively) and when it is
// put at the target: every byte goes through the descriptor of its making, so that in a folder
// others may write to, a name turned into a link meanwhile leads nowhere else. The descriptor
// holds a lock on the file while it is written, which tells other downloads a live one owns it.

#include <skyrest/transfer/transfer_descriptor_writer.h>

#include <ostream>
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

  bool isOpen() const { return fd_ >= 0; }
  std::ostream& stream() { return out_; }
  // The open temporary file, until commit; -1 when the target is written in place.
  int partialFd() const { return temporary_.empty() ? -1 : fd_; }
  // Closes the file and puts it at the local path; false when that fails.
  bool commit();

 private:
  bool close();
  bool stillNamed() const;
  void discard();

  std::string target_;
  std::string temporary_;  // empty: the target itself is written (not a regular file)
  int fd_ = -1;
  DescriptorWriter file_;
  std::ostream out_{&file_};
  bool committed_ = false;
};

}  // namespace skyrest::http
