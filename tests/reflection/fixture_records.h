#pragma once
// Small records shaped like the replies: texts, numbers of every width, a nested record, an
// array of records, arrays of leaves and a colour.

#include <reflection/reflection.h>
#include <skyrest/detail/records/envelope.h>

#include <string>
#include <vector>

namespace fixture {

struct Region {
  char* country;
  char* province;
  char* city;
};
VL_JSON_RECORD(Region, country, province, city)

struct Param {
  char* name;
  char* title;
  int value;
};
VL_JSON_RECORD(Param, name, title, value)

struct Tool {
  char* function_name;
  unsigned int item;
  vl::json::ArrayWrapper<Param> param;
};
VL_JSON_RECORD(Tool, function_name, item, param)

struct Version {
  char* firmware_version;
  long build;
};
VL_JSON_RECORD(Version, firmware_version, build)

struct Printer {
  char* name;
  signed char tiny;
  short small;
  int number;
  unsigned int unsigned_number;
  long wide;
  unsigned long unsigned_wide;
  float ratio;
  double precise;
  PackedColor color;
  Version version;
  vl::json::ArrayWrapper<int> ids;
  vl::json::ArrayWrapper<short> shorts;
  vl::json::ArrayWrapper<double> values;
  vl::json::ArrayWrapper<char*> tags;
  vl::json::ArrayWrapper<Tool> tools;
  vl::json::ArrayWrapper<PackedColor> colors;
};
VL_JSON_RECORD(Printer, name, tiny, small, number, unsigned_number, wide, unsigned_wide, ratio,
               precise, color, version, ids, shorts, values, tags, tools, colors)

// Declared defaults survive only while their key is not read.
struct Slot {
  int index = 0;
  unsigned int edit_status = 2;
  unsigned int status = 4;
  char* sku = nullptr;
};
VL_JSON_RECORD(Slot, index, edit_status, status, sku)

// Request-side record for the writer.
struct Request {
  int id;
  unsigned long size;
  bool enabled;
  double scale;
  char* name;
  char* missing;
  std::string note;
  std::vector<int> list;
  vl::json::ArrayWrapper<char*> tags;
  Version version;
};
VL_JSON_RECORD(Request, id, size, enabled, scale, name, missing, note, list, tags, version)

// A record that holds itself through an array, to build documents of any depth.
struct Node {
  int depth;
  vl::json::ArrayWrapper<Node> children;
};
VL_JSON_RECORD(Node, depth, children)

}  // namespace fixture
