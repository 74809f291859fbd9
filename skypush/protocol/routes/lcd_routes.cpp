// Routes of LCD (resin) printers. "print/query/non - Task" and "print/stop/stoped" are the
// printers' own texts. "tempature/set/done" can never be reached (the vocabulary has no such
// action) and stays for the firmware's documented set.

#include <skypush/protocol/decode/decode_from_name.h>
#include <skypush/protocol/decode/decode_report.h>
#include <skypush/protocol/routes/route.h>

#include <vector>

namespace Velmorin::SkyPush {

// The whole triple picks the decoder, so rows that share a type and action can still yield
// different records. For print/start, "unablePrint" and "failed" give PrintCommon, "preheating"
// gives PrintPreheating, "printing" gives PrintDownloading and "copying" gives PrintPrinting.
// Likewise axis/move decodes an AxisMove for "start" and "done" but uses decodeReport<void> for
// "finished". Changing the record in one row therefore affects that one state, not its neighbours.
std::span<Route const> lcdRoutes() {
  using namespace Report;
  // Built on the first call and kept until the program ends; C++ runs this initialization once
  // even when several threads arrive together. The rows hold bare pointers to string literals,
  // which live as long. Row order sets the order of registration in registerTable: if the third
  // row were refused, the first two would already be registered and nothing below it would be
  // tried.
  static std::vector<Route> const routes{
      {"axis", "move", "done", decodeReport<AxisMove>},
      {"axis", "moveToCoordinates", "done", decodeReport<AxisMove>},
      {"axis", "move", "start", decodeReport<AxisMove>},
      {"resin", "reportAutoFeedInfo", "success", decodeReport<ResinReport>},
      {"resin", "feedResin", "start", decodeReport<ResinReport>},
      {"autoOperation", "get", "done", decodeReport<ResinReport>},
      {"network", "queryInfo", "done", decodeReport<NetworkQueryReport>},
      {"print", "start", "unablePrint", decodeReport<PrintCommon>},
      {"print", "pause", "unablePause", decodeReport<PrintCommon>},
      {"print", "stop", "unableStop", decodeReport<PrintCommon>},
      {"print", "resume", "unableResume", decodeReport<PrintCommon>},
      {"print", "query", "non - Task", decodeReport<PrintCommon>},
      {"print", "query", "busy", decodeReport<PrintCommon>},
      {"print", "start", "failed", decodeReport<PrintCommon>},
      {"print", "ignore", "success", decodeReport<PrintIgnore>},
      {"print", "monitor", "monitoring", decodeReport<PrintMonitoring>},
      {"print", "autoOperation", "monitoring", decodeReport<PrintMonitoring>},
      {"print", "start", "preheating", decodeReport<PrintPreheating>},
      {"print", "reDetect", "success", decodeReport<PrintRetect>},
      {"print", "update", "downloading", decodeReport<PrintDownloading>},
      {"print", "start", "printing", decodeReport<PrintDownloading>},
      {"print", "pause", "paused", decodeReport<PrintDownloading>},
      {"print", "pause", "pausing", decodeReport<PrintDownloading>},
      {"print", "start", "pausing", decodeReport<PrintDownloading>},
      {"print", "start", "waiting", decodeReport<PrintDownloading>},
      {"print", "stop", "stopping", decodeReport<PrintDownloading>},
      {"print", "stop", "stoped", decodeReport<PrintDownloading>},
      {"print", "resume", "resumed", decodeReport<PrintDownloading>},
      {"print", "resume", "resuming", decodeReport<PrintDownloading>},
      {"print", "start", "finished", decodeReport<PrintDownloading>},
      {"print", "stop", "waiting", decodeReport<PrintDownloading>},
      {"print", "query", "finished", decodeReport<PrintDownloading>},
      {"print", "update", "updated", decodeReport<PrintUpdate>},
      {"print", "update", "failed", decodeReport<PrintUpdate>},
      {"tempature", "set", "done", decodeReport<void>},
      {"exposure", "start", "start", decodeReport<void>},
      {"exposure", "start", "finished", decodeReport<void>},
      {"exposure", "cancel", "cancelled", decodeReport<void>},
      {"axis", "move", "finished", decodeReport<void>},
      {"residual", "clean", "start", decodeReport<void>},
      {"residual", "clean", "finished", decodeReport<void>},
      {"residual", "cancel", "cancelled", decodeReport<void>},
      {"airpure", "off", "start", decodeReport<void>},
      {"airpure", "on", "done", decodeReport<void>},
      {"autoOperation", "set", "done", decodeReport<void>},
      {"wifi", "getSignalStrength", "done", decode_from_name<char*>{"data"}},
      {"smartResinVat", "reportInfo", "success", decodeReport<SmartBoxReport>},
      {"smartResinVat", "cyclicCleaning", "cleaning", decodeReport<SmartBoxReport>},
      {"autoOperation", "reportStatus", "done",
       decode_from_name<std::vector<AutoOpStatus>>{"currentStatus"}},
      {"print", "start", "copying", decodeReport<PrintPrinting>},
  };
  // The span is a pointer and a count into the static vector, so no row is copied. It stays valid
  // because that vector is const and outlives the call; a plain local vector would leave the
  // caller with a dangling view.
  return routes;
}

}  // namespace Velmorin::SkyPush
