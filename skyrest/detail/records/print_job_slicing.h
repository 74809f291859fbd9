/*
 * Describes the slicing records, from the speed and height groups up to SliceParam and
 * SliceResult. The print job detail and project descriptions include this header, so a change to a
 * list here affects how both kinds of reply are read and copied. The lists stand inside
 * ResponseImpl, next to general names such as Normal and Bott.
 */
#pragma once
// The reflection's description of the records in skyrest/records/print_job_slicing.h. Only the
// library (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/print_job_slicing.h>

namespace ResponseImpl {

// Normal and Bott are not interchangeable: one lists up_speed, the other z_up_speed. An object
// holding only up_speed, read as Bott, has that key ignored and z_up_speed set to zero.
VL_JSON_RECORD(Normal, down_speed, height, up_speed, pading)
VL_JSON_RECORD(Bott, down_speed, height, z_up_speed, pading)
VL_JSON_RECORD(AdvancedControl, multi_state_used, transition_layercount, bott_0, bott_1, normal_0,
               normal_1)
VL_JSON_RECORD(MachineParam, name)
VL_JSON_RECORD(SliceParam, anti_count, bott_layers, estimate, material_tid, machine_tid, layers,
               support_material_auto, bott_time, size_x, size_y, size_z, zdown_speed, zup_speed,
               zup_height, zthick, exposure_time, off_time, supplies_usage, layer_height,
               fill_density, filament_retract_length, bed_temperature, temperature, perimeters,
               perimeter_extrusion_width, travel_speed, perimeter_speed, padding, machine_name,
               material_name, sliced_md5, image_id, brim_type, filament_type, printer_settings_id,
               advanced_control, machine_param)
VL_JSON_RECORD(SliceResult, anti_count, bott_layers, estimate, layers, machine_tid, material_tid,
               zdown_speed, padding, zthick, zup_height, zup_speed, bott_time, size_x, size_y,
               off_time, size_z, supplies_usage, exposure_time, material_type, sliced_md5,
               material_name, material_unit, machine_name, image_id, advanced_control)

}  // namespace ResponseImpl
