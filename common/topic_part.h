#pragma once
// Whether a text may stand as one level of an MQTT topic. A device or model id can come from a
// LAN reply: a "/" would add levels, "+" and "#" are wildcards that widen a subscription, and a
// CR or LF breaks the line it is logged or sent on. (A NUL ends the C text, so it cannot hide
// a second part.)

#include <cstring>

inline bool topicPartAllowed(char const* part) { return std::strpbrk(part, "/+#\r\n") == nullptr; }
