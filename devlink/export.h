/*
 * Defines the marker that keeps a function visible outside the library, even under
 * -fvisibility=hidden.
 */
#pragma once

#define DEVLINK_API __attribute__((visibility("default")))
