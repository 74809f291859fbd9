#pragma once
// Bytes to hexadecimal text and back.

#include <common/export.h>

// Writes 2 * length characters taken from the 16-character alphabet digits; no terminator.
KIT_COMMON_API void bin2hex(char* out, const char* data, unsigned length, const char* digits);

// Writes length / 2 bytes. Throws std::runtime_error for an odd length ("Odd hex data size")
// or a byte that is not a hexadecimal digit ("Invalid hex data: ").
KIT_COMMON_API void hex2bin(char* out, const char* hex, unsigned length);
