#pragma once
// Query strings and form bodies: key=value pairs joined by "&", percent-encoded.

#include <common/export.h>

#include <map>
#include <string>

using QueryMap = std::multimap<std::string, std::string>;

// Pairs in the map's order (keys in ascending byte order), every byte outside A-Z, a-z, 0-9
// and "-._~" encoded as %XX.
KIT_COMMON_API std::string make_query(QueryMap const& pairs);

// The empty end of the form builders' recursion.
KIT_COMMON_API void append(QueryMap& pairs);

// Splits a query text into unescaped pairs. "?" is skipped anywhere, the first "=" starts the
// value (later ones are skipped), "&" ends a pair; the last pair is always kept, even empty.
KIT_COMMON_API QueryMap parse_query(std::string const& text);
