#pragma once
// What the cloud knows about one print (its report), one sliced G-code file and one model
// file. Field names are the JSON keys, in declaration order; the host is built against this
// layout. Texts are heap copies owned by the library until the callback returns.

#include <skyrest/export.h>
#include <skyrest/records/print_job_slicing.h>

#include <cstdint>

struct PrintProjectDetailResponse {
  std::uint32_t id;
  std::int32_t machine_type;
  std::int32_t progress;
  std::int32_t project_type;
  std::int64_t create_time;
  std::int64_t end_time;
  std::int32_t total_layers;
  std::int32_t estimate;
  float supplies_usage;
  std::uint32_t padding;
  char* reason;
  char* material_unit;
  char* print_size;
  char* gcode_name;
  char* machine_name;
  char* type;
  char* key;
  char* img;
  ResponseImpl::SliceParam slice_param;
};

// Every number is 32-bit unsigned, the times included. code is the file's own member, apart
// from the reply's code.
struct GCodeInfoResponse {
  std::uint32_t id;
  std::uint32_t user_id;
  std::uint32_t model;
  std::uint32_t progress;
  std::uint32_t machine_class;
  std::uint32_t create_time;
  std::uint32_t end_time;
  std::uint32_t timestamp;
  std::uint32_t status;
  std::uint32_t counts;
  std::uint32_t size;
  std::uint32_t task_id;
  std::uint32_t code;
  std::uint32_t panding;
  char* name;
  char* key;
  char* img;
  char* description;
  char* source;
  char* hollow_param;
  char* punching_param;
  char* image_id;
  char* bucket_id;
  char* sliced_id;
  char* type;
  char* desc;
  char* dispatch_id;
  char* nonce;
  char* machine_name;
  ResponseImpl::SliceParam slice_param;
};

struct ModelInfoResponse {
  std::uint32_t id;
  std::uint32_t size;
  std::uint32_t status;
  std::uint32_t name_counts;
  std::uint32_t img_status;
  std::uint32_t origin_post_id;
  std::uint32_t file_type;
  std::uint32_t source_user_upload_id;
  std::uint32_t is_parse;
  std::uint32_t panding;
  std::int64_t create_time;
  char* md5;
  char* thumbnail;
  char* old_filename;
  char* file_extension;
  char* url;
  char* thumbnail_nonce;
  char* sliceparse_nonce;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyPrintProjectDetailResponse(PrintProjectDetailResponse* record);
SKYREST_API void cloudFreePrintProjectDetailResponse(PrintProjectDetailResponse* record);
SKYREST_API void cloudCopyGCodeInfoResponse(GCodeInfoResponse* record);
SKYREST_API void cloudFreeGCodeInfoResponse(GCodeInfoResponse* record);
SKYREST_API void cloudCopyModelInfoResponse(ModelInfoResponse* record);
SKYREST_API void cloudFreeModelInfoResponse(ModelInfoResponse* record);
}
