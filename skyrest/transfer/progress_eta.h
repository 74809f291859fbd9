#pragma once
// The estimate of seconds left in a transfer, from the byte counts libcurl reports.

#include <cstdint>

namespace skyrest::http {

// The download counts decide when the download total is known, else the upload counts.
// 0 when neither total is known; the largest int64_t when nothing moves yet.
int64_t progressEta(double speed, int64_t dltotal, int64_t dlnow, int64_t ultotal, int64_t ulnow);

}  // namespace skyrest::http
