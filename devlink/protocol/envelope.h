#pragma once
// The envelope of a printer message as read from its JSON root.

#include <reflection/describe_record.h>

#include <cstdint>
#include <string>

struct MachEventPack {
  std::string type;
  std::string msgid;
  std::string action;
  std::uint64_t timestamp = 0;  // read for its kind only
  std::int32_t code = 0;
  std::string msg;
  std::string state;
};
VL_DESCRIBE_RECORD(MachEventPack, type, msgid, action, timestamp, code, msg, state)
