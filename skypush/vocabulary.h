#pragma once
// The lookups behind EventToEnum and ActionToEnum, for texts that are not NUL-terminated.

#include <skypush/skypush_constant.h>

#include <string_view>

namespace Velmorin::SkyPush {

// 0 and a warning when the name is not an event.
CloudEventType eventNumber(std::string_view name);
// 0 when the event has no action of that name.
CloudActionType actionNumber(CloudEventType event, std::string_view name);

}  // namespace Velmorin::SkyPush
