#pragma once
// What a printer reports about its devices: lights, peripherals, the air filter, temperatures,
// firmware updates and the axes. The numbers are passed on as the printer sends them.


namespace Velmorin::SkyPush::Report {

// One light.
struct LightResponse {
  int type;
  int status;
  int brightness;
  int padding;
};

// One value per peripheral; the type name is spelled as the hosts know it.
struct PeripherieReponse {
  int camera;
  int multiColorBox;
  int udisk;
  short airpure;
  short smartResinVat;
};

// The air-filter element.
struct FilterElement {
  int used;
  int health;
};

// Current and target temperatures of the heated bed and the nozzle.
struct Tempature {
  float curr_hotbed_temp;
  float curr_nozzle_temp;
  float target_hotbed_temp;
  float target_nozzle_temp;
};

// Progress of a firmware update.
struct OTAUpgrade {
  int total_step;
  int current_step;
  int current_progress;
  int padding;
};

// The device's identifier and version texts; any of them may be null.
struct OTAVersionReport {
  char* device_unionid;
  char* machine_version;
  char* peripheral_version;
  char* firmware_version;
};

// Position of the axes.
struct AxisMove {
  float x;
  float y;
  float z;
  float padding;
};

}  // namespace Velmorin::SkyPush::Report
