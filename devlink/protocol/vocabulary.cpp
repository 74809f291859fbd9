// The printer link's event and action names and their numbers. The printer speaks the cloud's
// vocabulary with two differences: it reports "info"/"report", and has no "light"/"query".
#include <devlink/devlink.h>

#include <cstring>
#include <iterator>

namespace {

// No row may use the number 0, which MachEventToEnum returns for an unknown name.
struct EventRow {
  char const* name;
  int event;
};

// A name has meaning only together with its event: "start" is 103 under print (2), 700 under
// exposure (17) and 1104 under ota (19). The numbers are not shared between events, which lets
// MachEnumToAction do without one.
struct ActionRow {
  char const* name;
  int event;
  int action;
};

// Searched from the first row: "zoff" stands twice and its first number wins.
constexpr EventRow kEvents[] = {
    {"file", 1},         {"print", 2},          {"axis", 3},           {"tempature", 4},  {"filament", 5},
    {"screenSaver", 6},  {"levelling", 7},      {"zoff", 8},           {"preheating", 9}, {"fan", 10},
    {"status", 11},      {"video", 12},         {"network", 13},       {"wifi", 16},      {"exposure", 17},
    {"lastWill", 15},    {"info", 14},          {"residual", 18},      {"ota", 19},       {"airpure", 21},
    {"zoff", 22},        {"releaseFilm", 23},   {"smartResinVat", 24}, {"resin", 25},     {"autoOperation", 26},
    {"multiColorBox", 27}, {"light", 28},       {"extfilbox", 29},     {"peripherie", 30}, {"MQTT", 20},
};
static_assert(std::size(kEvents) == 30);

// Rows of one event stay together; 1102 and 1103 each name two "ota" actions, the first wins.
constexpr ActionRow kActions[] = {
    {"report", 14, 2400},
    {"queryInfo", 13, 1900},
    {"set", 26, 1801}, {"get", 26, 1800}, {"reportStatus", 26, 1802},
    {"reportAutoFeedInfo", 25, 1700}, {"feedResin", 25, 1701},
    {"cyclicCleaning", 24, 1601}, {"reportInfo", 24, 1600},
    {"get", 23, 1500}, {"reset", 23, 1501},
    {"off", 21, 1200}, {"on", 21, 1201},
    {"reportVersion", 19, 1100}, {"update", 19, 1101}, {"updateSuccessProcessed", 19, 1102},
    {"updateFailedProcessed", 19, 1103}, {"start", 19, 1104}, {"downloading", 19, 1105},
    {"updating", 19, 1107}, {"canceled", 19, 1108}, {"update-success", 19, 1102},
    {"update-failed", 19, 1103}, {"download-failed", 19, 1106},
    {"onlineReport", 15, 1000},
    {"clean", 18, 900}, {"cancel", 18, 901},
    {"move", 3, 800}, {"query", 3, 802}, {"turnOff", 3, 801}, {"moveToCoordinates", 3, 803},
    {"start", 17, 700}, {"cancel", 17, 701},
    {"getSignalStrength", 16, 600},
    {"free", 11, 200}, {"BUSY", 11, 201}, {"workReport", 11, 202},
    {"auto", 4, 300},
    {"listUdisk", 1, 1}, {"listLocal", 1, 2}, {"deleteUdisk", 1, 3}, {"deleteLocal", 1, 4},
    {"resume", 2, 105}, {"stop", 2, 106}, {"pause", 2, 104}, {"start", 2, 103}, {"update", 2, 108},
    {"ignore", 2, 109}, {"monitor", 2, 110}, {"query", 2, 107}, {"autoOperation", 2, 111}, {"reDetect", 2, 112},
    {"startCapture", 12, 400}, {"stopCapture", 12, 401},
    {"CONNECT", 20, 500}, {"DISCONNECT", 20, 501}, {"SUBSCRIBE", 20, 502}, {"CONNECT_LOST", 20, 503},
    {"PUBLISH", 20, 504},
    {"replace", 5, 1300}, {"set", 5, 1301},
    {"move", 22, 1400},
    {"getInfo", 27, 2000}, {"setDry", 27, 2001}, {"autoUpdateDryStatus", 27, 2007}, {"feedFilament", 27, 2002},
    {"finishFeedFilament", 27, 2003}, {"setAutoFeed", 27, 2004}, {"refresh", 27, 2005}, {"setInfo", 27, 2006},
    {"autoUpdateInfo", 27, 2008},
    {"control", 28, 2100},
    {"reportInfo", 29, 2200},
    {"query", 30, 2300},
};
static_assert(std::size(kActions) == 74);

}  // namespace

extern "C" {

// The match is exact and case-sensitive: "MQTT" gives 20, "mqtt" gives 0. Router refuses a message
// whose type gives 0.
int MachEventToEnum(char const* event) {
  // strcmp must not be given a null pointer.
  if (!event) return 0;
  for (auto const& row : kEvents)
    if (std::strcmp(row.name, event) == 0) return row.event;
  return 0;
}

// The text is a literal of the table, so the caller must not free it. Null means no row has the
// number. Going back and forth may change a number: 22 gives "zoff", and "zoff" gives 8.
char const* MachEnumToEvent(int event) {
  for (auto const& row : kEvents)
    if (row.event == event) return row.name;
  return nullptr;
}

// Both the event and the name must match, so a known name under another event gives 0: "move" is
// 800 under axis (3) but 0 under print (2). An event without rows, such as fan (10), gives 0 for
// every action.
int MachActionToEnum(int event, char const* action) {
  if (!action) return 0;
  for (auto const& row : kActions)
    if (row.event == event && std::strcmp(row.name, action) == 0) return row.action;
  return 0;
}

// The first row with the number decides, so row order matters for the shared ones: 1102 gives
// "updateSuccessProcessed", not "update-success". As with the event names, the result is a literal
// that must not be freed.
char const* MachEnumToAction(int action) {
  for (auto const& row : kActions)
    if (row.action == action) return row.name;
  // Null rather than an empty text, so callers must check before they use the name.
  return nullptr;
}

}  // extern "C"
