#pragma once
// The reflection's description of the records in skypush/report/filament.h, and the reading
// rule of ColorGroupEntry (read from an array of numbers, not described). Only the library (and
// its tests) read and release reports, so only they include this.

#include <reflection/reflection.h>
#include <skypush/report/filament.h>

namespace vl::json {

// Each number of the JSON array fills the next byte (0 to 255, else 0 with a warning); numbers
// beyond the fourth are ignored, so an entry is never written past its end.
template <>
bool json_to_value<Velmorin::SkyPush::Report::ColorGroupEntry>(
    boost::json::value const& value, Velmorin::SkyPush::Report::ColorGroupEntry& entry);

// Holds no text and no array.
template <>
inline void free_memory<Velmorin::SkyPush::Report::ColorGroupEntry>(
    Velmorin::SkyPush::Report::ColorGroupEntry&) noexcept {}

}  // namespace vl::json

namespace Velmorin::SkyPush::Report {

VL_JSON_RECORD(ExtFilBox, status_type, current_status, loaded, padding, type, color)
VL_JSON_RECORD(FilamentType, type, current_status)
VL_JSON_RECORD(DryingStatus, status, target_temp, duration, remain_time)
VL_JSON_RECORD(FeedStatus, slot_index, type, current_status, padding)
VL_JSON_RECORD(Slots, index, edit_status, status, icon_type, color, color_group, sku, type)
VL_JSON_RECORD(MultiBoxInfoResponse, id, status, model_id, auto_feed, loaded_slot, temp,
               curr_nozzle_temp, target_nozzle_temp, task_id, drying_status, feed_status, slots)

}  // namespace Velmorin::SkyPush::Report
