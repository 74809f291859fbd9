#pragma once
// The reflection's description of the records in skypush/report/settings.h. Only the library (and its
// tests) read and release reports, so only they include this.

#include <reflection/reflection.h>
#include <skypush/report/settings.h>

namespace Velmorin::SkyPush::Report {

VL_JSON_RECORD(Settings, on_time, off_time, bottom_time, z_up_height, z_up_speed, z_down_speed,
               bottom_layers, padding)
VL_JSON_RECORD(SettingsAdv, z_up_height_b0, z_up_speed_b0, z_down_speed_b0, z_up_height_b1,
               z_up_speed_b1, z_down_speed_b1, z_up_height_n0, z_up_speed_n0, z_down_speed_n0,
               z_up_height_n1, z_up_speed_n1, z_down_speed_n1, trans_layers, padding)

}  // namespace Velmorin::SkyPush::Report
