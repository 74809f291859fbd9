#pragma once
// The print task a printer is running, as the printer detail carries it: sixteen numbers,
// then four texts. Member names are the JSON keys.

#include <cstdint>

struct stPrinterTask {
  std::uint32_t remain_time;
  std::uint32_t curr_layer;
  std::uint32_t total_layers;
  std::uint32_t progress;
  std::uint32_t print_status;
  std::uint32_t pause;
  std::uint32_t project_type;
  std::uint32_t slice_status;
  std::uint32_t task_id;
  std::uint32_t estimate;
  std::int32_t padding;
  std::int32_t dual_platform_mode_enable;
  float supplies_usage;
  float print_time;
  float on_time;
  float estimate_supplies_usage;
  char* img;
  char* name;
  char* material_unit;
  char* compensation_layers;  // a text, not a number
};
