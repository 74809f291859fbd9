#pragma once
// The reflection's description of the records in skyrest/records/multi_color_box.h. Only the library
// (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/multi_color_box.h>

namespace ResponseImpl {

VL_JSON_RECORD(DryingStatus, status, target_temp, duration, remain_time)
VL_JSON_RECORD(Slots, index, edit_status, status, color, sku, type)

}  // namespace ResponseImpl

VL_JSON_RECORD(FeedStatus, slot_index, type, current_status, padding)
VL_JSON_RECORD(MultiBoxInfoResponse, id, status, model_id, auto_feed, loaded_slot, temp,
               curr_nozzle_temp, target_nozzle_temp, drying_status, feed_status, slots)
VL_JSON_RECORD(PrinterMultiColorBoxVersion, need_update, force_update, time_cost, box_id,
               update_desc, firmware_version, target_version, img)
// A box or box firmware whose key is missing or null reads as all zero, loaded_slot and
// need_update included; their -1 starts hold only for a value that is not an object.
VL_JSON_ZERO_WHEN_ABSENT(MultiBoxInfoResponse)
VL_JSON_ZERO_WHEN_ABSENT(PrinterMultiColorBoxVersion)
