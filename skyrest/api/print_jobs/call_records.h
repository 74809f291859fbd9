#pragma once
// Records of the print-job calls that never reach the host as records: the request of
// historyDelete and the data of the slice-status reply, which reaches the host as the values
// of an event.

#include <reflection/reflection.h>

#include <cstdint>

// The request of historyDelete; checkSign is always false.
struct DeleteHistory {
  std::uint32_t id;
  bool checkSign;
};
VL_JSON_RECORD(DeleteHistory, id, checkSign)

// The processing state of an uploaded file.
struct SliceStatus {
  std::uint32_t status;
  std::uint32_t gcode_id;
  std::uint32_t id;
};
VL_JSON_RECORD(SliceStatus, status, gcode_id, id)
