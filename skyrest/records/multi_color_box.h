#pragma once
// A printer's multi-colour box: its slots, drying and feeding state, and its firmware state.
// The starting values below are what a reader's fresh record holds; a key that is missing or
// null inside an object still reads as 0 or null.

#include <skyrest/detail/protocol_reflection/reflection.h>
#include <skyrest/export.h>

#include <cstdint>

namespace ResponseImpl {

struct DryingStatus {
  std::uint32_t status;
  std::uint32_t target_temp;
  std::uint32_t duration;
  std::uint32_t remain_time;
};
VL_JSON_RECORD(DryingStatus, status, target_temp, duration, remain_time)

struct Slots {
  std::int32_t index = 0;
  std::uint32_t edit_status = 2;
  std::uint32_t status = 4;
  PackedColor color{};
  char* sku = nullptr;
  char* type = nullptr;
};
VL_JSON_RECORD(Slots, index, edit_status, status, color, sku, type)

}  // namespace ResponseImpl

struct FeedStatus {
  std::int32_t slot_index;
  std::int32_t type;
  std::int32_t current_status;
  std::uint32_t padding;
};
VL_JSON_RECORD(FeedStatus, slot_index, type, current_status, padding)

struct MultiBoxInfoResponse {
  std::int32_t id = 0;
  std::int32_t status = 0;
  std::uint32_t model_id = 0;
  std::uint32_t auto_feed = 0;
  std::int32_t loaded_slot = -1;
  std::int32_t temp = 0;
  std::int32_t curr_nozzle_temp = 0;
  std::int32_t target_nozzle_temp = 0;
  ResponseImpl::DryingStatus drying_status{};
  FeedStatus feed_status{};
  vl::json::ArrayWrapper<ResponseImpl::Slots> slots{};
};
VL_JSON_RECORD(MultiBoxInfoResponse, id, status, model_id, auto_feed, loaded_slot, temp,
               curr_nozzle_temp, target_nozzle_temp, drying_status, feed_status, slots)

struct PrinterMultiColorBoxVersion {
  std::int32_t need_update = -1;
  std::int32_t force_update = 0;
  std::int32_t time_cost = 0;
  std::int32_t box_id = 0;
  char* update_desc = nullptr;
  char* firmware_version = nullptr;
  char* target_version = nullptr;
  char* img = nullptr;
};
VL_JSON_RECORD(PrinterMultiColorBoxVersion, need_update, force_update, time_cost, box_id,
               update_desc, firmware_version, target_version, img)

// The host's copies (see skyrest/capi/record_copy.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyMultiBoxInfoResponse(MultiBoxInfoResponse* record);
SKYREST_API void cloudFreeMultiBoxInfoResponse(MultiBoxInfoResponse* record);
}
