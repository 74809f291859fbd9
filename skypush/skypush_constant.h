#pragma once
// The vocabulary of cloud MQTT messages: printer families, event and action numbers, and the
// record of a decoded envelope that the host receives with every report.

#include <skypush/export.h>

#include <cstdint>

namespace Velmorin::SkyPush {

// Selects the route tables of a router.
enum PrinterType : std::int32_t {
  FDM = 1,  // filament printers
  LCD = 2,  // resin printers
};

// Event numbers of the envelope's "type"; 0 is no event.
enum CloudEventType : std::int32_t {
  EVENT_NONE = 0,
  EVENT_FILE = 1,
  EVENT_PRINT = 2,
  EVENT_AXIS = 3,
  EVENT_TEMPATURE = 4,
  EVENT_FILAMENT = 5,
  EVENT_SCREEN_SAVER = 6,
  EVENT_LEVELLING = 7,
  EVENT_ZOFF = 8,
  EVENT_PREHEATING = 9,
  EVENT_FAN = 10,
  EVENT_STATUS = 11,
  EVENT_VIDEO = 12,
  EVENT_NETWORK = 13,
  EVENT_INFO = 14,
  EVENT_LAST_WILL = 15,
  EVENT_WIFI = 16,
  EVENT_EXPOSURE = 17,
  EVENT_RESIDUAL = 18,
  EVENT_OTA = 19,
  EVENT_MQTT = 20,
  EVENT_AIRPURE = 21,
  EVENT_ZOFF_MOVE = 22,
  EVENT_RELEASE_FILM = 23,
  EVENT_SMART_RESIN_VAT = 24,
  EVENT_RESIN = 25,
  EVENT_AUTO_OPERATION = 26,
  EVENT_MULTI_COLOR_BOX = 27,
  EVENT_LIGHT = 28,
  EVENT_EXTFILBOX = 29,
  EVENT_PERIPHERIE = 30,
};

// Action numbers of the envelope's "action"; an action is named by (event, text). 0 is none.
enum CloudActionType : std::int32_t {
  ACTION_NONE = 0,
  ACTION_FILE_LIST_UDISK = 1,
  ACTION_FILE_LIST_LOCAL = 2,
  ACTION_FILE_DELETE_UDISK = 3,
  ACTION_FILE_DELETE_LOCAL = 4,
  ACTION_PRINT_START = 103,
  ACTION_PRINT_PAUSE = 104,
  ACTION_PRINT_RESUME = 105,
  ACTION_PRINT_STOP = 106,
  ACTION_PRINT_QUERY = 107,
  ACTION_PRINT_UPDATE = 108,
  ACTION_PRINT_IGNORE = 109,
  ACTION_PRINT_MONITOR = 110,
  ACTION_PRINT_AUTO_OPERATION = 111,
  ACTION_PRINT_REDETECT = 112,
  ACTION_STATUS_FREE = 200,
  ACTION_STATUS_BUSY = 201,
  ACTION_STATUS_WORK_REPORT = 202,
  ACTION_TEMPATURE_AUTO = 300,
  ACTION_VIDEO_START_CAPTURE = 400,
  ACTION_VIDEO_STOP_CAPTURE = 401,
  ACTION_MQTT_CONNECT = 500,
  ACTION_MQTT_DISCONNECT = 501,
  ACTION_MQTT_SUBSCRIBE = 502,
  ACTION_MQTT_CONNECT_LOST = 503,
  ACTION_MQTT_PUBLISH = 504,
  ACTION_WIFI_GET_SIGNAL_STRENGTH = 600,
  ACTION_EXPOSURE_START = 700,
  ACTION_EXPOSURE_CANCEL = 701,
  ACTION_AXIS_MOVE = 800,
  ACTION_AXIS_TURN_OFF = 801,
  ACTION_AXIS_QUERY = 802,
  ACTION_AXIS_MOVE_TO_COORDINATES = 803,
  ACTION_RESIDUAL_CLEAN = 900,
  ACTION_RESIDUAL_CANCEL = 901,
  ACTION_LAST_WILL_ONLINE_REPORT = 1000,
  ACTION_OTA_REPORT_VERSION = 1100,
  ACTION_OTA_UPDATE = 1101,
  ACTION_OTA_UPDATE_SUCCESS = 1102,
  ACTION_OTA_UPDATE_FAILED = 1103,
  ACTION_OTA_START = 1104,
  ACTION_OTA_DOWNLOADING = 1105,
  ACTION_OTA_DOWNLOAD_FAILED = 1106,
  ACTION_OTA_UPDATING = 1107,
  ACTION_OTA_CANCELED = 1108,
  ACTION_AIRPURE_OFF = 1200,
  ACTION_AIRPURE_ON = 1201,
  ACTION_FILAMENT_REPLACE = 1300,
  ACTION_FILAMENT_SET = 1301,
  ACTION_ZOFF_MOVE = 1400,
  ACTION_RELEASE_FILM_GET = 1500,
  ACTION_RELEASE_FILM_RESET = 1501,
  ACTION_SMART_RESIN_VAT_REPORT_INFO = 1600,
  ACTION_SMART_RESIN_VAT_CYCLIC_CLEANING = 1601,
  ACTION_RESIN_REPORT_AUTO_FEED_INFO = 1700,
  ACTION_RESIN_FEED_RESIN = 1701,
  ACTION_AUTO_OPERATION_GET = 1800,
  ACTION_AUTO_OPERATION_SET = 1801,
  ACTION_AUTO_OPERATION_REPORT_STATUS = 1802,
  ACTION_NETWORK_QUERY_INFO = 1900,
  ACTION_MULTI_COLOR_BOX_GET_INFO = 2000,
  ACTION_MULTI_COLOR_BOX_SET_DRY = 2001,
  ACTION_MULTI_COLOR_BOX_FEED_FILAMENT = 2002,
  ACTION_MULTI_COLOR_BOX_FINISH_FEED_FILAMENT = 2003,
  ACTION_MULTI_COLOR_BOX_SET_AUTO_FEED = 2004,
  ACTION_MULTI_COLOR_BOX_REFRESH = 2005,
  ACTION_MULTI_COLOR_BOX_SET_INFO = 2006,
  ACTION_MULTI_COLOR_BOX_AUTO_UPDATE_DRY_STATUS = 2007,
  ACTION_MULTI_COLOR_BOX_AUTO_UPDATE_INFO = 2008,
  ACTION_LIGHT_CONTROL = 2100,
  ACTION_LIGHT_QUERY = 2101,
  ACTION_EXTFILBOX_REPORT_INFO = 2200,
  ACTION_PERIPHERIE_QUERY = 2300,
};

// One decoded envelope. The texts belong to the library and live only during the handler call.
struct SkyPushEvent {
  CloudEventType event;
  CloudActionType action;
  std::int32_t isError;  // 1 unless the envelope's code is 200
  std::int32_t code;     // low 32 bits of the envelope's code
  char* msg;
  char* topic;
  char* msgid;
  char* state;
  // The topic's device level, never null: a topic without one is refused, and an empty level
  // gives "".
  char* device;
  std::uint64_t reserved;
};

// Name -> number and back; names point into constant tables. Unknown names or numbers give 0
// or null, and so does a null name.
SKYPUSH_API CloudEventType EventToEnum(const char* name);
SKYPUSH_API const char* EnumToEvent(CloudEventType event);
SKYPUSH_API CloudActionType ActionToEnum(CloudEventType event, const char* name);
SKYPUSH_API const char* EnumToAction(CloudActionType action);

}  // namespace Velmorin::SkyPush
