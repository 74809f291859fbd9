#pragma once
// A printer's multi-colour box: its slots, drying and feeding state, and its firmware state.
// The starting values below are what a reader's fresh record holds; a key that is missing or
// null inside an object still reads as 0 or null.

#include <reflection/array_wrapper.h>
#include <reflection/packed_color.h>
#include <skyrest/export.h>

#include <cstdint>

namespace ResponseImpl {

struct DryingStatus {
  std::uint32_t status;
  std::uint32_t target_temp;
  std::uint32_t duration;
  std::uint32_t remain_time;
};

struct Slots {
  std::int32_t index = 0;
  std::uint32_t edit_status = 2;
  std::uint32_t status = 4;
  PackedColor color{};
  char* sku = nullptr;
  char* type = nullptr;
};

}  // namespace ResponseImpl

struct FeedStatus {
  std::int32_t slot_index;
  std::int32_t type;
  std::int32_t current_status;
  std::uint32_t padding;
};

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

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyMultiBoxInfoResponse(MultiBoxInfoResponse* record);
SKYREST_API void cloudFreeMultiBoxInfoResponse(MultiBoxInfoResponse* record);
}
