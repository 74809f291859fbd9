#pragma once
// The reflection's description of the records in skypush/report/device_state.h. Only the library (and its
// tests) read and release reports, so only they include this.

#include <reflection/reflection.h>
#include <skypush/report/device_state.h>

namespace Velmorin::SkyPush::Report {

VL_JSON_RECORD(LightResponse, type, status, brightness, padding)
VL_JSON_RECORD(PeripherieReponse, camera, multiColorBox, udisk, airpure, smartResinVat)
VL_JSON_RECORD(FilterElement, used, health)
VL_JSON_RECORD(Tempature, curr_hotbed_temp, curr_nozzle_temp, target_hotbed_temp,
               target_nozzle_temp)
VL_JSON_RECORD(OTAUpgrade, total_step, current_step, current_progress, padding)
VL_JSON_RECORD(OTAVersionReport, device_unionid, machine_version, peripheral_version,
               firmware_version)
VL_JSON_RECORD(AxisMove, x, y, z, padding)

}  // namespace Velmorin::SkyPush::Report
