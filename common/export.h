#pragma once
// Shared source is compiled into each library that uses it, and exported from each of them.
#define KIT_COMMON_API __attribute__((visibility("default")))
