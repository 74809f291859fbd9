#pragma once
// The storage service's ETag of a reply, in the form the upload compares with its MD5.

#include <skyrest/http/header_map.h>

#include <string>

namespace skyrest::http {

// The first "ETag" value without its surrounding double quotes, in upper case; empty when the
// reply has none. A weak-validator prefix is kept (and upper-cased): such a tag never equals
// an MD5, so the check fails rather than passing on a tag that is not a digest.
std::string getEtag(HeaderMap const& headers);

}  // namespace skyrest::http
