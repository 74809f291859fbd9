#pragma once
// The reflection's description of the records in skyrest/records/farm_slicer_file.h.

#include <reflection/reflection.h>
#include <skyrest/records/farm_slicer_file.h>

VL_JSON_RECORD(SlicerFileInfoFilamentColor, color, material_type)
VL_JSON_RECORD(SlicerFileInfoResponse, machine_type, estimate, total_layers, padding, used_filament,
               length_filament, ams_info, name, machine_name, thumbnail, print_time, filament_color)
