#pragma once
// The reflection's description of the record in skyrest/records/printer_add.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_add.h>

VL_JSON_RECORD(AddPrinterResponse, create_time, user_id, device_status, is_printring, machine_type, padding, id,
               model, name, key, type, description)
