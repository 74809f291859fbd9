#pragma once
// The reflection's description of the records in skyrest/records/reference_data.h. Only the library
// (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/reference_data.h>

VL_JSON_RECORD(RegionResponse, country, province, city)
VL_JSON_RECORD(MaterialResponse, ver_num, padding, type_name, sku)
VL_JSON_RECORD(ReasonResponse, id, reason, push, ui_style, popup, padding, desc, type, help_url)
VL_JSON_RECORD(CountryResponse, id, hot, code, name, code2, name_cn, tag, prefix, idn)
VL_JSON_RECORD(UpdateResponse, id, version_code, platform, is_force_update, is_show, create_time,
               size, download_url, version_name, package_md5, update_content_cn,
               update_content_us, content)
VL_JSON_RECORD(EngineVersion, id, version_code, draft, del_flag, param_version, data_url,
               update_desc_cn, update_desc_en, create_time, update_time)
