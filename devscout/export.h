#pragma once
// Names the host (and libskyrest) may bind to; everything else in the library stays hidden.
#define DEVSCOUT_API __attribute__((visibility("default")))
