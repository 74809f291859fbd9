#pragma once
// The message of an error event: an HTTP reason phrase, or libcurl's text for other codes.

#include <common/export.h>

// Static text, never null.
KIT_COMMON_API char const* StatusText(int code);
