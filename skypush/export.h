#pragma once
// Names the host may call are exported; everything else in libskypush stays hidden.
#define SKYPUSH_API __attribute__((visibility("default")))
