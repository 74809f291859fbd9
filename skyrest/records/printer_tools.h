#pragma once
// The tool functions a printer offers and its advanced-settings entry, both function
// descriptors of one shape with their parameter entries. Members of the printer detail.
// Member names are the JSON keys ("typd_id" as the service spells it).

#include <reflection/array_wrapper.h>

#include <cstdint>

// One parameter entry of a function.
struct stPrinterParam {
  char* name;
  char* help_url;
  char* title;
  char* des;
};

// One tool function of a printer.
struct stPrinterTool {
  std::uint32_t id;
  std::uint32_t typd_id;
  std::uint32_t model_id;
  std::uint32_t type_function_id;
  std::uint32_t parent_id;
  std::uint32_t function_type;
  char* function_name;
  char* function_des;
  char* item;
  char* icon_url;
  vl::json::ArrayWrapper<stPrinterParam> param;
};

// The advanced-settings entry: a type of its own with the members of a tool function.
struct stPrinterAdvance {
  std::uint32_t id;
  std::uint32_t typd_id;
  std::uint32_t model_id;
  std::uint32_t type_function_id;
  std::uint32_t parent_id;
  std::uint32_t function_type;
  char* function_name;
  char* function_des;
  char* item;
  char* icon_url;
  vl::json::ArrayWrapper<stPrinterParam> param;
};
