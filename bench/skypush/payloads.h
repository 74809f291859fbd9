#pragma once
// Benchmark messages. Each iteration writes a fresh counter into the payload's timestamp, so
// every message is new to the duplicate filter; the baseline does the same writes.

#include <cstdint>
#include <string>

namespace skypush_bench {

inline const std::string topic = "velmorin/velmorinCloud/v1/printer/public/MODEL/DEVICE01/report";

// The timestamp stands at the end: a 1 and 18 digits.
inline std::string eventOnly() {
  return R"({"type":"video","action":"startCapture","state":"pushFailed","code":200,"msg":"ok",)"
         R"("msgid":"5d1c2e0a-6f8b-4f1e-9a0b-2c3d4e5f6a7b","timestamp":1000000000000000000})";
}

inline std::string mediumReport() {
  std::string data = R"({"taskid":"1234567890","filename":"benchy_0.2mm_PLA_2h13m.gcode","progress":42,)"
                     R"("remain_time":4321,"print_time":1234,"supplies_usage":1234.5,"total_layers":500,)"
                     R"("curr_layer":210,"state":"printing","model_image":"https://example.invalid/images/)"
                     R"(0123456789abcdef0123456789abcdef.png","settings":{"z_up_height":5.5,"z_up_speed":3,)"
                     R"("z_down_speed":2.5,"exposure_time":2.2,"off_time":1,"bottom_exposure_time":30,)"
                     R"("bottom_layers":6,"bottom_z_up_height":7,"bottom_z_up_speed":1.5},"colors":[)";
  for (int i = 0; i < 12; ++i) {
    if (i) data += ",";
    data += R"({"index":)" + std::to_string(i) + R"(,"color":"#A1B2C3","material":"PLA","temp":210,"remain":)" +
            std::to_string(100 - i) + "}";
  }
  data += "]}";
  return R"({"type":"print","action":"start","state":"printing","code":200,"msg":"ok",)"
         R"("msgid":"5d1c2e0a-6f8b-4f1e-9a0b-2c3d4e5f6a7b","data":)" +
         data + R"(,"timestamp":1000000000000000000})";
}

// Writes n (below 10^18) into the 18 digits before the closing brace.
inline void stamp(std::string& payload, std::uint64_t n) {
  char* digit = payload.data() + payload.size() - 2;
  for (int i = 0; i < 18; ++i, n /= 10) *digit-- = static_cast<char>('0' + n % 10);
}

}  // namespace skypush_bench
