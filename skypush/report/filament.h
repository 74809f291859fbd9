#pragma once
// Filament state of FDM printers: the external filament box, the filament type after a change,
// and the multi-colour boxes with their slots.

#include <reflection/array_wrapper.h>

#include <cstdint>

namespace Velmorin::SkyPush::Report {

// One colour of a slot's colour group: four bytes in the order the printer lists them. Not a
// record: it is read from an array of numbers, not from an object.
struct ColorGroupEntry {
  std::uint8_t values[4];
};

// The external filament box.
struct ExtFilBox {
  int status_type;
  int current_status;
  int loaded;
  int padding;
  char* type;
  vl::json::ArrayWrapper<int> color;
};

// The filament type after a filament change.
struct FilamentType {
  int type;
  int current_status;
};

// Drying state of a multi-colour box.
struct DryingStatus {
  unsigned status;
  unsigned target_temp;
  unsigned duration;
  unsigned remain_time;
};

// Feeding state of a multi-colour box; "padding" is a key like the others, and unsigned.
struct FeedStatus {
  int slot_index;
  int type;
  int current_status;
  unsigned padding;
};

// One filament slot of a box.
struct Slots {
  unsigned index;
  unsigned edit_status;
  int status;
  int icon_type;
  vl::json::ArrayWrapper<unsigned int> color;
  vl::json::ArrayWrapper<ColorGroupEntry> color_group;
  char* sku;
  char* type;
};

// One multi-colour box. Signedness changes between neighbouring members as the printers send
// them: a negative temperature only fits curr_nozzle_temp.
struct MultiBoxInfoResponse {
  int id;
  unsigned status;
  unsigned model_id;
  unsigned auto_feed;
  int loaded_slot;
  unsigned temp;
  int curr_nozzle_temp;
  unsigned target_nozzle_temp;
  char* task_id;
  DryingStatus drying_status;
  FeedStatus feed_status;
  vl::json::ArrayWrapper<Slots> slots;
};

}  // namespace Velmorin::SkyPush::Report
