#pragma once
// The reflection's description of the record in skyrest/records/printer_status.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_status.h>

VL_JSON_RECORD(PrinterStatusResponse, id, device_status, is_printing, available, machine_type, padding, name, key,
               model, img, description, type, reason)
