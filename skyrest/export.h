/*
 * Gives marked symbols default visibility, so other binaries can link to them.
 */
#pragma once
#define SKYREST_API __attribute__((visibility("default")))
