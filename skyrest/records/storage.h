#pragma once
// Records of the cloud file transfers handed to the host. The host is built against this layout.

#include <skyrest/export.h>

#include <cstdint>

// One progress report of a running transfer; lives only during the host's call.
struct ProgressResponse {
  std::int32_t type;       // 1 download, 2 upload
  std::int32_t requestID;  // the transfer's request identifier
  std::int64_t dltotal;    // bytes expected to be received (0 until known)
  std::int64_t dlnow;
  std::int64_t ultotal;    // bytes expected to be sent (0 until known)
  std::int64_t ulnow;
  std::int64_t eta;        // estimated seconds left
  double speed;            // average bytes per second so far
};

// The host's copies (see skyrest/records/forward.h). The record holds no texts or arrays, so
// a plain copy already owns everything; the pair exists so a host treats every record alike.
extern "C" {
SKYREST_API void cloudCopyProgressResponse(ProgressResponse* record);
SKYREST_API void cloudFreeProgressResponse(ProgressResponse* record);
}
