#pragma once
// The description of DevLinkEvent (devlink/event.h), for the library and its tests.

#include <devlink/event.h>

#include <reflection/describe_record.h>

VL_DESCRIBE_RECORD(DevLinkEvent, event, action, isError, code, msg, topic, msgid, state)
