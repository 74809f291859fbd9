#pragma once
// One file of the user's cloud space, as the file list hands it to the host. Member names are
// the JSON keys, in declaration order; the host is built against this layout. Texts are heap
// copies owned by the library until the callback returns.

#include <skyrest/export.h>

#include <cstdint>

struct FileInfoResponse {
  std::int32_t id;  // what renameFile and removeFile take
  std::int32_t img_status;
  std::int32_t file_type;
  std::int32_t gcode_id;
  std::int32_t status;
  std::int32_t panding;  // the service's own spelling
  std::int64_t create_time;
  std::int64_t size;
  char* old_filename;
  char* url;
  char* thumbnail;
  char* md5;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyFileInfoResponse(FileInfoResponse* record);
SKYREST_API void cloudFreeFileInfoResponse(FileInfoResponse* record);
}
