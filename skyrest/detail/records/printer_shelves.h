#pragma once
// The reflection's description of the record in skyrest/records/printer_shelves.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_shelves.h>

VL_JSON_RECORD(GetExternalShelvesResponse, id, status_type, current_status, loaded, padding, color, type)
