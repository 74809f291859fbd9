#pragma once
// The reflection's description of the records in skyrest/records/storage.h. Only the library
// (and its tests) read, write, copy and release records, so only they include this.

#include <reflection/reflection.h>
#include <skyrest/records/storage.h>

VL_JSON_RECORD(ProgressResponse, type, requestID, dltotal, dlnow, ultotal, ulnow, eta, speed)
