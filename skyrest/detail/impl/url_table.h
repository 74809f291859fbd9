#pragma once
// The REST path of an endpoint number.

#include <skyrest/detail/impl/url_index.h>

// Null for a number outside the table.
char const* urlPath(unsigned int index);
