// Routes of every router, whatever the printer family. Keys are the printers' own texts,
// misspellings included ("uupdate-failed", "tempature"); some rows can never be reached because
// the vocabulary does not resolve their type or action, and stay so that the table matches
// what the printers' firmware documents.

#include <skypush/protocol/decode/decode_from_name.h>
#include <skypush/protocol/decode/decode_report.h>
#include <skypush/protocol/routes/route.h>

#include <vector>

namespace Velmorin::SkyPush {

std::span<Route const> commonRoutes() {
  using namespace Report;
  static std::vector<Route> const routes{
      {"axis", "query", "done", decodeReport<AxisMove>},
      {"ota", "reportVersion", "report-success", decodeReport<OTAVersionReport>},
      {"video", "startCapture", "initSuccess", decodeReport<void>},
      {"video", "startCapture", "pushStarted", decodeReport<void>},
      {"video", "startCapture", "initFailed", decodeReport<void>},
      {"video", "startCapture", "pushFailed", decodeReport<void>},
      {"video", "startCapture", "pushStopped", decodeReport<void>},
      {"video", "stopCapture", "pushStopped", decodeReport<void>},
      {"axis", "turnOff", "done", decodeReport<void>},
      {"fan", "setSpeed", "done", decodeReport<void>},
      {"ota", "cancel", "canceled", decodeReport<void>},
      {"ota", "update", "updateSuccessProcessed", decodeReport<void>},
      {"ota", "update", "updateFailedProcessed", decodeReport<void>},
      {"ota", "update", "start", decodeReport<void>},
      {"ota", "update", "update-success", decodeReport<void>},
      {"ota", "update", "uupdate-failed", decodeReport<void>},
      {"ota", "update", "download-failed", decodeReport<void>},
      {"status", "workReport", "busy", decodeReport<void>},
      {"status", "workReport", "free", decodeReport<void>},
      {"lastWill", "onlineReport", "offline", decodeReport<void>},
      {"ota", "update", "downloading", decodeReport<PrintDownloading>},
      {"ota", "update", "updating", decodeReport<OTAUpgrade>},
      {"preheating", "set", "done", decodeReport<Tempature>},
      {"tempature", "auto", "done", decodeReport<Tempature>},
      {"tempature", "query", "done", decodeReport<Tempature>},
      {"airpurifier", "resetFilterElement", "success", decodeReport<FilterElement>},
      {"lastWill", "onlineReport", "online", decode_from_name<char*>{"config_id"}},
      {"peripherie", "query", "done", decodeReport<PeripherieReponse>},
      {"light", "control", "done", decodeReport<LightResponse>},
      {"light", "query", "done", decode_from_name<std::vector<LightResponse>>{"lights"}},
  };
  return routes;
}

}  // namespace Velmorin::SkyPush
