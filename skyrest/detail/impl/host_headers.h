#pragma once
// The host's own header fields of a request, added beside the signed ones.

#include <skyrest/http/http_base.h>

class IHeader;

namespace skyrest {

// Every value goes out as its own field, once. Fields whose name or value could break the
// header block (CR, LF, NUL, or a ":" in the name) are left out and logged.
void addHostHeaders(IHeader& host, HeaderMap& fields);

}  // namespace skyrest
