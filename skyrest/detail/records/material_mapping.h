#pragma once
// The reflection's description of the records in skyrest/records/material_mapping.h.

#include <reflection/reflection.h>
#include <skyrest/records/material_mapping.h>

VL_JSON_RECORD(AmsBoxMappingOrg, paint_index, ams_index, material_type, paint_color, ams_color)
VL_JSON_RECORD(AMSInfo, use_ams, padding2, padding1, padding, ams_box_mapping)
