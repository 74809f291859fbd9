// The event and action tables. Rows are searched from the first; the first match wins, which is
// why a name or number listed twice resolves to its earlier row.
#include <skypush/log.h>
#include <skypush/skypush_constant.h>
#include <skypush/vocabulary.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace Velmorin::SkyPush {

namespace {

// The names are views of string literals, so name.data() is NUL-terminated. EnumToEvent relies on
// that when it returns the bare pointer.
struct EventRow {
  std::string_view name;
  CloudEventType event;
};

// An action name has a meaning only together with its event: "start" stands under EVENT_OTA,
// EVENT_EXPOSURE and EVENT_PRINT with a different action for each.
struct ActionRow {
  std::string_view name;
  CloudEventType event;
  CloudActionType action;
};

// Row order is part of the behaviour. "zoff" is listed twice, so the name resolves to EVENT_ZOFF,
// while both EVENT_ZOFF and EVENT_ZOFF_MOVE turn back into "zoff".
constexpr EventRow eventTable[] = {
    {"file", EVENT_FILE},
    {"print", EVENT_PRINT},
    {"axis", EVENT_AXIS},
    {"tempature", EVENT_TEMPATURE},
    {"filament", EVENT_FILAMENT},
    {"screenSaver", EVENT_SCREEN_SAVER},
    {"levelling", EVENT_LEVELLING},
    {"zoff", EVENT_ZOFF},
    {"preheating", EVENT_PREHEATING},
    {"fan", EVENT_FAN},
    {"status", EVENT_STATUS},
    {"video", EVENT_VIDEO},
    {"network", EVENT_NETWORK},
    {"wifi", EVENT_WIFI},
    {"exposure", EVENT_EXPOSURE},
    {"lastWill", EVENT_LAST_WILL},
    {"info", EVENT_INFO},
    {"residual", EVENT_RESIDUAL},
    {"ota", EVENT_OTA},
    {"airpure", EVENT_AIRPURE},
    {"zoff", EVENT_ZOFF_MOVE},
    {"releaseFilm", EVENT_RELEASE_FILM},
    {"smartResinVat", EVENT_SMART_RESIN_VAT},
    {"resin", EVENT_RESIN},
    {"autoOperation", EVENT_AUTO_OPERATION},
    {"multiColorBox", EVENT_MULTI_COLOR_BOX},
    {"light", EVENT_LIGHT},
    {"extfilbox", EVENT_EXTFILBOX},
    {"peripherie", EVENT_PERIPHERIE},
    {"MQTT", EVENT_MQTT},
};

// Two OTA actions have two spellings each. Both spellings are accepted as input, but EnumToAction
// returns the earlier one: ACTION_OTA_UPDATE_SUCCESS gives "updateSuccessProcessed", not
// "update-success".
constexpr ActionRow actionTable[] = {
    {"queryInfo", EVENT_NETWORK, ACTION_NETWORK_QUERY_INFO},
    {"set", EVENT_AUTO_OPERATION, ACTION_AUTO_OPERATION_SET},
    {"get", EVENT_AUTO_OPERATION, ACTION_AUTO_OPERATION_GET},
    {"reportStatus", EVENT_AUTO_OPERATION, ACTION_AUTO_OPERATION_REPORT_STATUS},
    {"reportAutoFeedInfo", EVENT_RESIN, ACTION_RESIN_REPORT_AUTO_FEED_INFO},
    {"feedResin", EVENT_RESIN, ACTION_RESIN_FEED_RESIN},
    {"cyclicCleaning", EVENT_SMART_RESIN_VAT, ACTION_SMART_RESIN_VAT_CYCLIC_CLEANING},
    {"reportInfo", EVENT_SMART_RESIN_VAT, ACTION_SMART_RESIN_VAT_REPORT_INFO},
    {"get", EVENT_RELEASE_FILM, ACTION_RELEASE_FILM_GET},
    {"reset", EVENT_RELEASE_FILM, ACTION_RELEASE_FILM_RESET},
    {"off", EVENT_AIRPURE, ACTION_AIRPURE_OFF},
    {"on", EVENT_AIRPURE, ACTION_AIRPURE_ON},
    {"reportVersion", EVENT_OTA, ACTION_OTA_REPORT_VERSION},
    {"update", EVENT_OTA, ACTION_OTA_UPDATE},
    {"updateSuccessProcessed", EVENT_OTA, ACTION_OTA_UPDATE_SUCCESS},
    {"updateFailedProcessed", EVENT_OTA, ACTION_OTA_UPDATE_FAILED},
    {"start", EVENT_OTA, ACTION_OTA_START},
    {"downloading", EVENT_OTA, ACTION_OTA_DOWNLOADING},
    {"updating", EVENT_OTA, ACTION_OTA_UPDATING},
    {"canceled", EVENT_OTA, ACTION_OTA_CANCELED},
    {"update-success", EVENT_OTA, ACTION_OTA_UPDATE_SUCCESS},
    {"update-failed", EVENT_OTA, ACTION_OTA_UPDATE_FAILED},
    {"download-failed", EVENT_OTA, ACTION_OTA_DOWNLOAD_FAILED},
    {"onlineReport", EVENT_LAST_WILL, ACTION_LAST_WILL_ONLINE_REPORT},
    {"clean", EVENT_RESIDUAL, ACTION_RESIDUAL_CLEAN},
    {"cancel", EVENT_RESIDUAL, ACTION_RESIDUAL_CANCEL},
    {"move", EVENT_AXIS, ACTION_AXIS_MOVE},
    {"query", EVENT_AXIS, ACTION_AXIS_QUERY},
    {"turnOff", EVENT_AXIS, ACTION_AXIS_TURN_OFF},
    {"moveToCoordinates", EVENT_AXIS, ACTION_AXIS_MOVE_TO_COORDINATES},
    {"start", EVENT_EXPOSURE, ACTION_EXPOSURE_START},
    {"cancel", EVENT_EXPOSURE, ACTION_EXPOSURE_CANCEL},
    {"getSignalStrength", EVENT_WIFI, ACTION_WIFI_GET_SIGNAL_STRENGTH},
    {"free", EVENT_STATUS, ACTION_STATUS_FREE},
    {"BUSY", EVENT_STATUS, ACTION_STATUS_BUSY},
    {"workReport", EVENT_STATUS, ACTION_STATUS_WORK_REPORT},
    {"auto", EVENT_TEMPATURE, ACTION_TEMPATURE_AUTO},
    {"listUdisk", EVENT_FILE, ACTION_FILE_LIST_UDISK},
    {"listLocal", EVENT_FILE, ACTION_FILE_LIST_LOCAL},
    {"deleteUdisk", EVENT_FILE, ACTION_FILE_DELETE_UDISK},
    {"deleteLocal", EVENT_FILE, ACTION_FILE_DELETE_LOCAL},
    {"resume", EVENT_PRINT, ACTION_PRINT_RESUME},
    {"stop", EVENT_PRINT, ACTION_PRINT_STOP},
    {"pause", EVENT_PRINT, ACTION_PRINT_PAUSE},
    {"start", EVENT_PRINT, ACTION_PRINT_START},
    {"update", EVENT_PRINT, ACTION_PRINT_UPDATE},
    {"ignore", EVENT_PRINT, ACTION_PRINT_IGNORE},
    {"monitor", EVENT_PRINT, ACTION_PRINT_MONITOR},
    {"query", EVENT_PRINT, ACTION_PRINT_QUERY},
    {"autoOperation", EVENT_PRINT, ACTION_PRINT_AUTO_OPERATION},
    {"reDetect", EVENT_PRINT, ACTION_PRINT_REDETECT},
    {"startCapture", EVENT_VIDEO, ACTION_VIDEO_START_CAPTURE},
    {"stopCapture", EVENT_VIDEO, ACTION_VIDEO_STOP_CAPTURE},
    {"CONNECT", EVENT_MQTT, ACTION_MQTT_CONNECT},
    {"DISCONNECT", EVENT_MQTT, ACTION_MQTT_DISCONNECT},
    {"SUBSCRIBE", EVENT_MQTT, ACTION_MQTT_SUBSCRIBE},
    {"CONNECT_LOST", EVENT_MQTT, ACTION_MQTT_CONNECT_LOST},
    {"PUBLISH", EVENT_MQTT, ACTION_MQTT_PUBLISH},
    {"replace", EVENT_FILAMENT, ACTION_FILAMENT_REPLACE},
    {"set", EVENT_FILAMENT, ACTION_FILAMENT_SET},
    {"move", EVENT_ZOFF_MOVE, ACTION_ZOFF_MOVE},
    {"getInfo", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_GET_INFO},
    {"setDry", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_SET_DRY},
    {"autoUpdateDryStatus", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_AUTO_UPDATE_DRY_STATUS},
    {"feedFilament", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_FEED_FILAMENT},
    {"finishFeedFilament", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_FINISH_FEED_FILAMENT},
    {"setAutoFeed", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_SET_AUTO_FEED},
    {"refresh", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_REFRESH},
    {"setInfo", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_SET_INFO},
    {"autoUpdateInfo", EVENT_MULTI_COLOR_BOX, ACTION_MULTI_COLOR_BOX_AUTO_UPDATE_INFO},
    {"control", EVENT_LIGHT, ACTION_LIGHT_CONTROL},
    {"query", EVENT_LIGHT, ACTION_LIGHT_QUERY},
    {"reportInfo", EVENT_EXTFILBOX, ACTION_EXTFILBOX_REPORT_INFO},
    {"query", EVENT_PERIPHERIE, ACTION_PERIPHERIE_QUERY},
};

// Adding or removing a row means changing these counts too. Both tables must stay small enough for
// row numbers and offsets to fit the std::uint8_t fields of GroupIndex.
static_assert(std::size(eventTable) == 30);
static_assert(std::size(actionTable) == 74);

// A table's rows grouped by a small number (an action's event, an event name's length), in table
// order, so that a lookup (one per received message) compares only the names of its own group.
// Built at compile time: the rows of group g are rows[begin[g]] up to rows[begin[g + 1]].
template <std::size_t Rows, std::size_t Groups>
struct GroupIndex {
  // Holds row numbers of the table, not copies of rows, ordered by group and then by table
  // position.
  std::uint8_t rows[Rows] = {};
  // The extra entry marks the end of the last group, so begin[g + 1] can be read for every group
  // without a special case.
  std::uint8_t begin[Groups + 1] = {};
};

// Makes one pass over the table per group, which keeps rows of a group in table order and so
// preserves the rule that the earlier row wins. A row whose group is not below Groups is left out
// without an error here; begin[Groups] then ends up smaller than Rows.
template <std::size_t Groups, typename Row, std::size_t Rows, typename GroupOf>
constexpr GroupIndex<Rows, Groups> makeGroupIndex(Row const (&table)[Rows], GroupOf groupOf) {
  GroupIndex<Rows, Groups> index;
  std::size_t next = 0;
  for (std::size_t group = 0; group < Groups; ++group) {
    // Recorded before the group's rows are placed. A group without rows gets the same offset as
    // the next one, so a lookup loop over it runs zero times.
    index.begin[group] = static_cast<std::uint8_t>(next);
    for (std::size_t row = 0; row < Rows; ++row)
      if (static_cast<std::size_t>(groupOf(table[row])) == group) index.rows[next++] = static_cast<std::uint8_t>(row);
  }
  index.begin[Groups] = static_cast<std::uint8_t>(next);
  return index;
}

// Sizes the action index and bounds the check in actionNumber. It must be at least the highest
// event number used in actionTable, so an event numbered above it that gets actions needs this
// constant moved.
constexpr int lastEvent = EVENT_PERIPHERIE;
constexpr auto actionIndex =
    makeGroupIndex<lastEvent + 1>(actionTable, [](ActionRow const& row) { return static_cast<int>(row.event); });

// Derived from the table, so a longer name added there widens the index by itself. At present it
// is 13, the length of "smartResinVat", which gives groups for lengths 0 to 13.
constexpr std::size_t longestEventName = [] {
  std::size_t longest = 0;
  for (auto const& row : eventTable) longest = row.name.size() > longest ? row.name.size() : longest;
  return longest;
}();
// Grouped by name length. For length 3 the rows are 9 ("fan") and 18 ("ota"): no name is shorter,
// so begin[3] is 0, begin[4] is 2, and rows starts with 9, 18. Looking up "ota" thus compares two
// names instead of thirty.
constexpr auto eventIndex =
    makeGroupIndex<longestEventName + 1>(eventTable, [](EventRow const& row) { return row.name.size(); });

// The names are short: comparing in place beats a library call.
bool sameName(std::string_view row, std::string_view name) {
  // Must come before the loop, which indexes both views up to name.size(). Event lookups already
  // match in length through their group, but action groups mix lengths.
  if (row.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (row[i] != name[i]) return false;
  return true;
}
// Catches at compile time a row that makeGroupIndex left out because its event lies outside 0 to
// lastEvent; such an action could otherwise not be found by name.
static_assert(actionIndex.begin[lastEvent + 1] == std::size(actionTable), "every action row has an event in range");

}  // namespace

// The match is exact and case-sensitive: "MQTT" is found, "mqtt" is not. An empty name falls into
// the empty group 0 and ends in the warning like any unknown one.
CloudEventType eventNumber(std::string_view name) {
  // Guards the index: begin has longestEventName + 2 entries, so a longer name would make
  // begin[name.size() + 1] read past its end.
  if (name.size() <= longestEventName) {
    for (std::size_t at = eventIndex.begin[name.size()]; at < eventIndex.begin[name.size() + 1]; ++at) {
      EventRow const& row = eventTable[eventIndex.rows[at]];
      if (sameName(row.name, name)) return row.event;
    }
  }
  SKYPUSH_LOG(warn, "未知道事件:{}", name);
  return EVENT_NONE;
}

CloudActionType actionNumber(CloudEventType event, std::string_view name) {
  // The event indexes begin directly, so values outside the index are turned away first. An event
  // in range but without actions passes and finds an empty group.
  if (event < 0 || event > lastEvent) return ACTION_NONE;
  // Only rows of this event are compared, so "query" with EVENT_LIGHT cannot return the action
  // that EVENT_AXIS or EVENT_PRINT has under the same name.
  for (std::size_t at = actionIndex.begin[event]; at < actionIndex.begin[event + 1]; ++at) {
    ActionRow const& row = actionTable[actionIndex.rows[at]];
    if (sameName(row.name, name)) return row.action;
  }
  return ACTION_NONE;
}

// Null is answered before the call because a std::string_view cannot be built from a null pointer.
// Unlike an unknown name, it logs no warning.
CloudEventType EventToEnum(const char* name) { return name == nullptr ? EVENT_NONE : eventNumber(name); }

// Scans the whole table, as the index is keyed by name length and does not help here. The result
// points at a literal with static lifetime and must not be freed; it is null for a number without
// a row.
const char* EnumToEvent(CloudEventType event) {
  for (auto const& row : eventTable)
    if (row.event == event) return row.name.data();
  return nullptr;
}

CloudActionType ActionToEnum(CloudEventType event, const char* name) {
  return name == nullptr ? ACTION_NONE : actionNumber(event, name);
}

// Searches across all events, since the action number comes alone. If rows of different events
// shared a number, the earliest row would supply the name. The returned literal must not be freed.
const char* EnumToAction(CloudActionType action) {
  for (auto const& row : actionTable)
    if (row.action == action) return row.name.data();
  return nullptr;
}

}  // namespace Velmorin::SkyPush
