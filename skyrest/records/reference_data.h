#pragma once
// Reference data of the service: the client's region, materials of a version, the reasons
// list, countries, update information of the host application and the latest engine
// version. Field names are the JSON keys, in declaration order; the host is built against
// this layout. Texts are heap copies owned by the library until the callback returns.

#include <reflection/array_wrapper.h>
#include <skyrest/export.h>

struct RegionResponse {
  char* country;
  char* province;
  char* city;
};

struct MaterialResponse {
  int ver_num;
  int padding;
  char* type_name;
  char* sku;
};

// Also the data of the cloud file confirmation, where id is the file's identifier.
struct ReasonResponse {
  int id;
  int reason;
  int push;
  int ui_style;
  int popup;
  int padding;
  char* desc;
  char* type;
  char* help_url;
};

struct CountryResponse {
  int id;
  int hot;
  char* code;
  char* name;
  char* code2;
  char* name_cn;
  char* tag;
  char* prefix;
  char* idn;
};

struct UpdateResponse {
  int id;
  int version_code;
  int platform;
  int is_force_update;
  int is_show;
  int create_time;
  char* size;
  char* download_url;
  char* version_name;
  char* package_md5;
  char* update_content_cn;
  char* update_content_us;
  vl::json::ArrayWrapper<char*> content;
};

// create_time is a text here, unlike in UpdateResponse.
struct EngineVersion {
  int id;
  int version_code;
  int draft;
  int del_flag;
  char* param_version;
  char* data_url;
  char* update_desc_cn;
  char* update_desc_en;
  char* create_time;
  char* update_time;
};

// The host's copies (see skyrest/records/forward.h): cloudCopy<X> turns a plain-memory copy
// of a record into one that owns its texts and arrays; cloudFree<X> releases them once.
extern "C" {
SKYREST_API void cloudCopyRegionResponse(RegionResponse* record);
SKYREST_API void cloudFreeRegionResponse(RegionResponse* record);
SKYREST_API void cloudCopyMaterialResponse(MaterialResponse* record);
SKYREST_API void cloudFreeMaterialResponse(MaterialResponse* record);
SKYREST_API void cloudCopyReasonResponse(ReasonResponse* record);
SKYREST_API void cloudFreeReasonResponse(ReasonResponse* record);
SKYREST_API void cloudCopyCountryResponse(CountryResponse* record);
SKYREST_API void cloudFreeCountryResponse(CountryResponse* record);
SKYREST_API void cloudCopyUpdateResponse(UpdateResponse* record);
SKYREST_API void cloudFreeUpdateResponse(UpdateResponse* record);
SKYREST_API void cloudCopyEngineVersion(EngineVersion* record);
SKYREST_API void cloudFreeEngineVersion(EngineVersion* record);
}
