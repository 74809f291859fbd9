#pragma once
// Exposure and lift settings of a resin print job. They travel only nested in the print
// reports, never on their own route.


namespace Velmorin::SkyPush::Report {

// Exposure settings.
struct Settings {
  float on_time;
  float off_time;
  float bottom_time;
  float z_up_height;
  float z_up_speed;
  float z_down_speed;
  int bottom_layers;
  int padding;
};

// Lift height, up speed and down speed for the groups b0, b1, n0 and n1.
struct SettingsAdv {
  float z_up_height_b0;
  float z_up_speed_b0;
  float z_down_speed_b0;
  float z_up_height_b1;
  float z_up_speed_b1;
  float z_down_speed_b1;
  float z_up_height_n0;
  float z_up_speed_n0;
  float z_down_speed_n0;
  float z_up_height_n1;
  float z_up_speed_n1;
  float z_down_speed_n1;
  int trans_layers;
  int padding;
};

}  // namespace Velmorin::SkyPush::Report
