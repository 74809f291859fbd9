// The route table. The texts stand as printers send them ("tempature", "uupdate-failed",
// "stoped", "peripherie"). Some routes can never fire because their type or action has no number
// ("fan", "ota"/"cancel", "tempature"/"set" and "query", "preheating", "airpurifier"); they are
// kept so the table matches what printers were built against.
#include <devlink/protocol/decode.h>
#include <devlink/protocol/router.h>

#include <fmt/format.h>

namespace {

using namespace devlink::FDM::Report;
using devlink::detail::decode;

// One row ties the three envelope texts that select a route to the function that decodes the
// report. A message of type "print", action "start" and state "stoped" gives the key
// "print/start/stoped", so decode<PrintPrintingResponse> reads its data and calls
// onReportPrintPrinting.
struct Route {
  char const* type;
  char const* action;
  // Compared as text only: unlike type and action, a state has no number, so a new one needs a row
  // here and nothing in the vocabulary.
  char const* state;
  // Its result becomes the result of Router: false when the data does not fit the record, in which
  // case the host is not called.
  bool (*decoder)(nlohmann::json&, DevLinkEvent const&, devlink::DevLinkHandler*);
};

// Row order carries no meaning, since the rows end up in a map, but each key may stand only once.
// Type and action must also be known to MachEventToEnum and MachActionToEnum, because Router gives
// up on a number of 0 before it looks at the map. The record picks the host's method, not the
// state's name: "print/start/preheating" arrives at onReportPrintDownloading. The "busy" row uses
// decode<void>, so it reaches onEvent whatever the data holds.
Route const kCommonRoutes[] = {
    {"axis", "query", "done", decode<AxisMoveResponse>},
    {"ota", "reportVersion", "report-success", decode<OTAVersionResponse>},
    {"video", "startCapture", "initSuccess", decode<PrintCommonResponse>},
    {"video", "startCapture", "pushStarted", decode<PrintCommonResponse>},
    {"video", "startCapture", "initFailed", decode<PrintCommonResponse>},
    {"video", "startCapture", "pushFailed", decode<PrintCommonResponse>},
    {"video", "startCapture", "pushStopped", decode<PrintCommonResponse>},
    {"video", "stopCapture", "pushStopped", decode<PrintCommonResponse>},
    {"axis", "turnOff", "done", decode<PrintCommonResponse>},
    {"fan", "setSpeed", "done", decode<PrintCommonResponse>},
    {"ota", "cancel", "canceled", decode<PrintCommonResponse>},
    {"ota", "update", "updateSuccessProcessed", decode<PrintCommonResponse>},
    {"ota", "update", "updateFailedProcessed", decode<PrintCommonResponse>},
    {"ota", "update", "start", decode<PrintCommonResponse>},
    {"ota", "update", "update-success", decode<PrintCommonResponse>},
    {"ota", "update", "uupdate-failed", decode<PrintCommonResponse>},
    {"ota", "update", "download-failed", decode<PrintCommonResponse>},
    {"status", "workReport", "busy", decode<void>},
    {"status", "workReport", "free", decode<PrintCommonResponse>},
    {"lastWill", "onlineReport", "offline", decode<PrintCommonResponse>},
    {"axis", "move", "done", decode<PrintCommonResponse>},
    {"axis", "move", "failed", decode<PrintCommonResponse>},
    {"tempature", "set", "done", decode<PrintCommonResponse>},
    {"multiColorBox", "feedFilament", "failed", decode<PrintCommonResponse>},
    {"print", "start", "auto_leveling", decode<PrintCommonResponse>},
    {"print", "start", "vibrating", decode<PrintCommonResponse>},
    {"print", "start", "flow_calibrating", decode<PrintCommonResponse>},
    {"print", "start", "printing", decode<PrintCommonResponse>},
    {"print", "start", "downloading", decode<PrintCommonResponse>},
    {"print", "start", "checking", decode<PrintCommonResponse>},
    {"ota", "update", "downloading", decode<PrintDownloadingResponse>},
    {"print", "start", "preheating", decode<PrintDownloadingResponse>},
    {"ota", "update", "updating", decode<OTAUpgradeResponse>},
    {"preheating", "set", "done", decode<TempatureResponse>},
    {"tempature", "auto", "done", decode<TempatureResponse>},
    {"tempature", "query", "done", decode<TempatureResponse>},
    {"airpurifier", "resetFilterElement", "success", decode<FilterElementResponse>},
    {"filament", "replace", "update", decode<FilamentTypeResponse>},
    {"multiColorBox", "getInfo", "success", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "setDry", "success", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "autoUpdateDryStatus", "success", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "feedFilament", "done", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "finishFeedFilament", "done", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "setAutoFeed", "done", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "refresh", "success", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "setInfo", "success", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "setInfo", "failed", decode<MultiBoxInfoResponse>},
    {"multiColorBox", "autoUpdateInfo", "done", decode<MultiBoxInfoResponse>},
    {"light", "control", "done", decode<LightResponse>},
    {"peripherie", "query", "done", decode<PeripherieReponse>},
    {"extfilbox", "reportInfo", "success", decode<ExtFilBoxResponse>},
    {"info", "report", "done", decode<InfoResponse>},
    {"print", "start", "stoped", decode<PrintPrintingResponse>},
};
// Adding or dropping a row must change this count too, so the table cannot grow or shrink
// unnoticed. A repeated key passes here and shows only when the routes are registered.
static_assert(std::size(kCommonRoutes) == 53);

}  // namespace

// Fills the router's map from the table. It works once per router: a second call finds
// "axis/query/done" taken and returns false at the first row.
bool MachineMqttProtocol::register_common_handler() {
  for (auto const& route : kCommonRoutes) {
    // The key must be built exactly as Router builds it, type, action and state joined by "/", or
    // no message would find its route. A taken key stops the loop; the rows registered before it
    // stay in the map.
    if (!register_handler(fmt::format("{}/{}/{}", route.type, route.action, route.state), route.decoder)) return false;
  }
  return true;
}
