#pragma once
// The slicing records that several print-job replies hold by value: the slicing parameters of
// a file, the slicing result of a project, and the advanced layer control of both with its
// motion records. They reach the host only inside those replies; their texts are released and
// copied with the record that holds them. Field names are the JSON keys, in declaration order.

#include <cstdint>

namespace ResponseImpl {

// Motion of the normal layers.
struct Normal {
  float down_speed;
  float height;
  float up_speed;
  std::uint32_t pading;
};

// Motion of the bottom layers: its rising speed is z_up_speed, not up_speed.
struct Bott {
  float down_speed;
  float height;
  float z_up_speed;
  std::uint32_t pading;
};

struct AdvancedControl {
  std::uint32_t multi_state_used;
  std::uint32_t transition_layercount;
  Bott bott_0;
  Bott bott_1;
  Normal normal_0;
  Normal normal_1;
};

struct MachineParam {
  char* name;
};

// Every measure is a float, perimeters and padding included.
struct SliceParam {
  std::uint32_t anti_count;
  std::uint32_t bott_layers;
  std::uint32_t estimate;
  std::uint32_t material_tid;
  std::uint32_t machine_tid;
  std::uint32_t layers;
  std::uint32_t support_material_auto;
  float bott_time;
  float size_x;
  float size_y;
  float size_z;
  float zdown_speed;
  float zup_speed;
  float zup_height;
  float zthick;
  float exposure_time;
  float off_time;
  float supplies_usage;
  float layer_height;
  float fill_density;
  float filament_retract_length;
  float bed_temperature;
  float temperature;
  float perimeters;
  float perimeter_extrusion_width;
  float travel_speed;
  float perimeter_speed;
  float padding;
  char* machine_name;
  char* material_name;
  char* sliced_md5;
  char* image_id;
  char* brim_type;
  char* filament_type;
  char* printer_settings_id;
  AdvancedControl advanced_control;
  MachineParam machine_param;
};

// size_z stands after off_time, away from size_x and size_y, and the layout keeps it there.
struct SliceResult {
  std::uint32_t anti_count;
  std::uint32_t bott_layers;
  std::uint32_t estimate;
  std::uint32_t layers;
  std::uint32_t machine_tid;
  std::uint32_t material_tid;
  float zdown_speed;
  float padding;
  float zthick;
  float zup_height;
  float zup_speed;
  float bott_time;
  float size_x;
  float size_y;
  float off_time;
  float size_z;
  float supplies_usage;
  float exposure_time;
  char* material_type;
  char* sliced_md5;
  char* material_name;
  char* material_unit;
  char* machine_name;
  char* image_id;
  AdvancedControl advanced_control;
};

}  // namespace ResponseImpl
