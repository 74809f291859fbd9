#pragma once
// The reflection's description of the host's printer list filter (written as JSON). The
// mapping entries of a print order are turned into their wire form by the control call.

#include <reflection/reflection.h>
#include <skyrest/detail/records/material_mapping.h>
#include <skyrest/records/printer_requests.h>

VL_JSON_RECORD(PrinterFilter, page, limit, is_farm, query_status, printer_id, machine_type, bulk_id, query_project,
               sort_by, type, label_name, printer_ids, ams_info)
