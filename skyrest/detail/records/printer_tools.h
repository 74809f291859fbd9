/*
 * Describes the parameter, tool and advance records used by the printer detail description.
 */
#pragma once
// The reflection's description of the records in skyrest/records/printer_tools.h.

#include <reflection/reflection.h>
#include <skyrest/records/printer_tools.h>

// stPrinterTool and stPrinterAdvance list the same names but are separate types, so a member added
// to one must be listed separately for the other.
VL_JSON_RECORD(stPrinterParam, name, help_url, title, des)
VL_JSON_RECORD(stPrinterTool, id, typd_id, model_id, type_function_id, parent_id, function_type, function_name,
               function_des, item, icon_url, param)
VL_JSON_RECORD(stPrinterAdvance, id, typd_id, model_id, type_function_id, parent_id, function_type, function_name,
               function_des, item, icon_url, param)
